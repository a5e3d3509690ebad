/*
 * Loads the food catch scene through the fixture, steps it a frame at a time, and checks what the
 * player would see as well as the counts kept by the pools, the manager and the save store. Some
 * tests let the spawner drop items by its own clock; others stop it and put single items by hand,
 * so that nothing else can change the score. Each test calls Load before it touches the turtle,
 * spawner or manager, and scripted input counts its times from the moment Play is called. The last
 * test records whole runs as lists of numbers and compares them exactly.
 */
#include "FoodCatchFixture.h"

#include "minigames/foodcatch/CatchFeedback.h"
#include "minigames/foodcatch/Spawner.h"
#include "minigames/foodcatch/Turtle.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace engine;
using FoodCatch::FoodSpawn;

namespace {

// An item of a kind put where a test wants it, falling from there.
SceneObject& Place(FoodCatchFixture& f, int kind, Vector3 at) {
    // The item comes out of the same pool as a real drop, so the kind's waiting count goes down by
    // one until the item is caught or lands. The position is set after Take, so it replaces
    // wherever the spawner would have put it.
    SceneObject& item = f.Spawn().Take(kind);
    item.transform.SetPosition(at);
    return item;
}

// Items taken from the pools so far, in a scene whose floor and turtle are out of play, so
// nothing goes back.
std::size_t Dropped(FoodCatchFixture& f, int kind) { return f.Spawn().Made(kind) - f.Spawn().Waiting(kind); }
// Kinds 0, 1 and 2 are food, soap and coin, the order of the spawner's name table.
std::size_t Dropped(FoodCatchFixture& f) { return Dropped(f, 0) + Dropped(f, 1) + Dropped(f, 2); }
// Takes away the two things that return items, the catcher and the floor. From then on Dropped can
// only rise and items stay in play however far they fall. Without it, a returned item would lower
// the count and hide a drop.
void NothingGoesBack(FoodCatchFixture& f) {
    f.TurtleObject()->SetActive(false);
    f.engine.Find("DeadZone")->SetActive(false);
}

// Tests that put items in by hand keep the spawner's own drops out of the way.
void OnlyPlacedItems(FoodCatchFixture& f) {
    // Call it after Load and before any frame is stepped: no time passes between starting the run
    // and stopping the spawner's routine, so no drop slips in.
    f.Manager().StartGame();
    f.Spawn().StopAllRoutines();
}

TEST_F(FoodCatchFixture, SceneStartSetsThePictureTableTheBoundsAndFillsThePools) {
    Load();
    FoodSpawn& s = Spawn();
    EXPECT_EQ(s.objectName, (std::array<std::string, 3>{"Food", "Soap", "Coin"}));
    EXPECT_EQ(s.start, (Vector3{-2.5f, 6.5f, 0.0f}));
    EXPECT_EQ(s.end, (Vector3{2.5f, 6.5f, 0.0f}));
    EXPECT_EQ(s.time, 1.0f);
    EXPECT_EQ(s.nextwave, 10);
    // The view is 1080 pixels wide at 192 pixels to a unit, so its half width is 540 / 192 =
    // 2.8125.
    EXPECT_NEAR(s.cameraBoundsmin.x, -2.8125f, 1e-5f);
    EXPECT_NEAR(s.cameraBoundsmax.x, 2.8125f, 1e-5f);
    ASSERT_FALSE(s.FoodSprites.empty());
    for (std::size_t k = 0; k < s.FoodSprites.size(); ++k) EXPECT_EQ(s.Sprites[0][k], s.FoodSprites[k]);
    // The slot after the last picture stays null, which marks where the filled part of the row
    // ends.
    EXPECT_EQ(s.Sprites[0][s.FoodSprites.size()], nullptr);
    ASSERT_EQ(s.SoapSprites.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(s.Sprites[1][k], s.SoapSprites[k]);
    EXPECT_EQ(s.Sprites[2][0], s.Coin);
    EXPECT_EQ(s.Sprites[2][1], nullptr);

    for (int kind : {0, 1, 2}) {
        EXPECT_EQ(s.Made(kind), static_cast<std::size_t>(s.pooledCopies[static_cast<std::size_t>(kind)]));
        // Made counts every copy that exists and Waiting those in the pool, so equal counts mean
        // that nothing is in play.
        EXPECT_EQ(s.Waiting(kind), s.Made(kind));
    }
    EXPECT_TRUE(Items().empty()) << "everything made in advance waits inactive";

    FoodCatch::Spawner& bullets = *FoodCatch::Spawner::singleton.Get();
    EXPECT_EQ(bullets.playerBolletsArray.size(), 500u);
    EXPECT_EQ(bullets.PlayerBooletsPool->CountInactive(), 500u);
    EXPECT_TRUE(engine.FindAllWithTag("Bullet").empty());
}

// Longer lists than the table holds must not write past it; only the first 200 are drawn.
TEST_F(FoodCatchFixture, PictureListsBeyondTheTableAreCutAtItsEnd) {
    // The lists have to grow inside the scene's builder, because the spawner copies them into its
    // table when the scene starts, at the first frame.
    engine.RegisterScene(5, "Big", [](Engine& e) {
        BuildFoodCatchScene(e);
        for (const auto& o : e.Objects())
            if (auto* s = o->GetComponent<FoodSpawn>()) {
                const SpritePtr food = s->FoodSprites.front(), soap = s->SoapSprites.front();
                // One list runs 30 past the 200 slots and the other a single one past, so both a
                // long overrun and an off-by-one would show.
                s->FoodSprites.resize(230, food);
                s->SoapSprites.resize(201, soap);
            }
    });
    engine.LoadScene(5);
    Frame();
    Manager().StartGame();
    Seconds(40);
    // randomNbr holds the latest picture index drawn, so this looks at the last draw of the 40
    // seconds, not at each one.
    EXPECT_LT(Spawn().randomNbr, FoodSpawn::kMaxPictures);
    EXPECT_EQ(Spawn().Sprites[0][199], Spawn().FoodSprites[199]);
}

TEST_F(FoodCatchFixture, NothingFallsBeforeTheRunAndTheSpawnerLooksOncePerSecond) {
    Load();
    Seconds(10);
    EXPECT_TRUE(Items().empty());
    EXPECT_FALSE(Manager().gameStarted);
}

// A player who moves first at 0.5 s, 3 s or 10 s gets the same start: nothing has fallen
// before, and the first drop comes within a second.
TEST_F(FoodCatchFixture, TheFirstMoveStartsTheRunAndDropsFollowWithinASecondWheneverItComes) {
    // The scene is loaded afresh in each pass, but the fixture's clock runs on. That does no harm,
    // since Play shifts its times to the current clock.
    for (double wait : {0.5, 3.0, 10.0}) {
        SCOPED_TRACE(wait);
        Load();
        Seconds(wait);
        EXPECT_TRUE(Items().empty());
        Play("at 0 drag 540 1700 600 1700 0.3\n");
        // The cap of 200 frames turns a drop that never comes into a failed check below instead of
        // an endless loop.
        int frames = 0;
        while (Items().empty() && frames < 200) {
            Frame();
            ++frames;
        }
        EXPECT_TRUE(Manager().gameStarted);
        // The spawner looks once a second, so the drop may be up to 60 frames away; two more are
        // allowed for the press and for rounding.
        EXPECT_LE(frames, 62);
        // Drops the finished script, so that the next pass loads and waits with no input at all.
        script.reset();
    }
}

TEST_F(FoodCatchFixture, TheDropIntervalShrinksWithTheScoreDownToOneDropAFrame) {
    struct Case {
        float score;
        int framesApart;  // between two drops at 60 frames a second
    };
    // The wait is 1 - score / 100 seconds: score 10 gives 0.9 s or 54 frames, and 90 gives 0.1 s
    // or 6. At 100 it is zero and at 150 it is -0.5, and both mean a drop on every frame.
    const Case cases[] = {{0, 60}, {10, 54}, {50, 30}, {90, 6}, {100, 1}, {150, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        Load(3);
        NothingGoesBack(*this);  // nothing is caught either, so the score stays put
        Manager().StartGame();
        Manager().score = c.score;
        // Puts the next wave out of reach. The default mark is 10, so the case with score 10 would
        // otherwise get thirty extra coins counted as drops.
        Spawn().nextwave = 1000;
        std::vector<int> dropFrames;
        // The slowest case needs about a second to its first drop and three more seconds for the
        // rest, which is 240 frames.
        for (int i = 0; i < 240 && dropFrames.size() < 4; ++i) {
            const std::size_t before = Dropped(*this);
            Frame();
            // Adds the frame once for each item dropped in it, so two drops in one frame would
            // show as a gap of zero.
            for (std::size_t d = Dropped(*this) - before; d > 0; --d) dropFrames.push_back(i);
        }
        ASSERT_EQ(dropFrames.size(), 4u);
        // Four drops make three gaps, and the last two are checked. One frame either way is
        // allowed, because a wait measured in seconds can end on a neighbouring frame.
        for (std::size_t k = 2; k < dropFrames.size(); ++k) EXPECT_NEAR(dropFrames[k] - dropFrames[k - 1], c.framesApart, 1);
        EXPECT_FLOAT_EQ(Spawn().time, 1.0f - c.score / 100.0f);
    }
}

TEST_F(FoodCatchFixture, DropsAreNineFoodsFourSoapsAndTwoCoinsInFifteenSpreadAcrossTheView) {
    Load(7);
    NothingGoesBack(*this);
    Manager().StartGame();
    Manager().score = 100;  // a drop every frame
    Spawn().nextwave = 1000;
    for (int i = 0; i < 61 && Dropped(*this) == 0; ++i) Frame();  // the spawner's last look before the run
    ASSERT_EQ(Dropped(*this), 1u);
    float lo = 1e9f, hi = -1e9f;
    // Starts at 1 because the first drop has already been counted. The loop therefore ends at
    // exactly 1500 drops, the divisor used below.
    for (int i = 1; i < 1500; ++i) {
        const std::size_t before = Dropped(*this);
        Frame();
        ASSERT_EQ(Dropped(*this), before + 1);
    }
    for (SceneObject* o : Items()) {
        // Items fall straight down, so x still tells where each one was dropped, even for those
        // now far below the view.
        lo = std::min(lo, o->transform.Position().x);
        hi = std::max(hi, o->transform.Position().x);
        auto* look = o->GetComponent<SpriteRenderer>();
        ASSERT_NE(look->sprite, nullptr);
        if (o->name == "Coin") {
            EXPECT_EQ(look->sprite, Spawn().Coin);
        }
        if (o->name == "Soap") {
            EXPECT_NE(std::find(Spawn().SoapSprites.begin(), Spawn().SoapSprites.end(), look->sprite), Spawn().SoapSprites.end());
        }
        if (o->name == "Food") {
            EXPECT_NE(std::find(Spawn().FoodSprites.begin(), Spawn().FoodSprites.end(), look->sprite), Spawn().FoodSprites.end());
        }
    }
    // Out of 1500 drops this expects about 900 foods, 400 soaps and 200 coins, and the tolerance
    // of 0.03 allows 45 either way. The fixed seed makes the outcome repeat, so the check does not
    // fail by chance.
    EXPECT_NEAR(Dropped(*this, FoodSpawn::kFood) / 1500.0, 9.0 / 15, 0.03);
    EXPECT_NEAR(Dropped(*this, FoodSpawn::kSoap) / 1500.0, 4.0 / 15, 0.03);
    EXPECT_NEAR(Dropped(*this, FoodSpawn::kCoin) / 1500.0, 2.0 / 15, 0.03);
    // Drops must reach beyond 2.5, where the spawner's start and end points lie, yet stay inside
    // the view's edge at 2.8125.
    EXPECT_LT(lo, -2.6f);
    EXPECT_GT(hi, 2.6f);
    EXPECT_GE(lo, -2.8125f);
    EXPECT_LE(hi, 2.8125f);
}

TEST_F(FoodCatchFixture, DropsFallSpinningUnderGravity) {
    Load();
    TurtleObject()->SetActive(false);
    Manager().StartGame();
    // Long enough for the first drop, which comes within a second, and too short for the second,
    // which at score 0 follows a full second later.
    Seconds(1.2);
    ASSERT_EQ(Items().size(), 1u);
    SceneObject& item = *Items().front();
    const Vector3 a = item.transform.Position();
    Frames(10);
    const Vector3 b = item.transform.Position();
    EXPECT_LT(b.y, a.y);
    EXPECT_EQ(b.x, a.x) << "straight down";
    EXPECT_GT(std::abs(item.GetComponent<Body>()->AngularVelocity()), 0.0f);
}

TEST_F(FoodCatchFixture, EachKindCaughtThroughADragCountsAsItShould) {
    struct Case {
        int kind;
        float score, money;
        bool over;
    };
    const Case cases[] = {{FoodSpawn::kFood, 1, 0, false}, {FoodSpawn::kCoin, 0, 1, false}, {FoodSpawn::kSoap, 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Load();
        // The finger goes down beside the turtle and carries it 1.5 units right, under the item.
        Play("at 0 drag " + std::to_string(RefX(-1.0f)) + " 1500 " + std::to_string(RefX(0.5f)) + " 1500 0.5\n");
        Seconds(0.6);
        ASSERT_TRUE(Manager().gameStarted);
        // The finger went from -1.0 to 0.5, so the turtle moves by the same 1.5 from its place at
        // 0 and does not go to the finger's own x.
        EXPECT_NEAR(TurtleObject()->transform.Position().x, 1.5f, 1e-3f);
        Ref<SceneObject> item(&Place(*this, c.kind, {1.5f, -2.5f, 0.0f}));
        // Food and coins end the loop by going inactive, soap by ending the run; the cap stops it
        // if the item is missed.
        for (int i = 0; i < 120 && item->ActiveSelf() && Manager().gameStarted; ++i) Frame();
        EXPECT_FLOAT_EQ(Manager().score, c.score);
        EXPECT_EQ(Manager().money, c.money);
        EXPECT_EQ(Manager().gameOverPanel->ActiveSelf(), c.over);
        EXPECT_EQ(Manager().scoreText[0]->text, c.over ? "0" : std::to_string(static_cast<int>(c.score)));
        EXPECT_EQ(Manager().moneyText[0]->text, std::to_string(static_cast<int>(c.money)));
        if (c.over) {
            EXPECT_FALSE(TurtleObject());
            EXPECT_TRUE(item->ActiveSelf()) << "the soap stays";
        } else {
            EXPECT_FALSE(item->ActiveSelf()) << "caught items go back to the pool";
        }
        script.reset();
    }
}

TEST_F(FoodCatchFixture, SoapEndsTheRunWhateverTheScoreAndLandsOnTheFloorAfterwards) {
    Load();
    OnlyPlacedItems(*this);
    Manager().score = 57;
    Ref<SceneObject> soap(&Place(*this, FoodSpawn::kSoap, {0.0f, -3.0f, 0.0f}));
    Frames(20);
    EXPECT_TRUE(Manager().gameOverPanel->ActiveSelf());
    EXPECT_FALSE(Manager().gameStarted);
    EXPECT_EQ(Manager().scoreText[1]->text, "Score: 57");
    // The score reaches the store as soon as the run ends, with no button pressed. Coins are
    // different: they are paid in on leaving.
    EXPECT_FLOAT_EQ(store->GetFloat("FoodCatch"), 57.0f);
    // The turtle is gone once the run is over, so the soap falls on through its place and reaches
    // the floor.
    Seconds(2);
    EXPECT_FALSE(soap->ActiveSelf()) << "the floor took it";
}

TEST_F(FoodCatchFixture, AMissLandsOnTheFloorAndCostsNothing) {
    for (int kind : {FoodSpawn::kFood, FoodSpawn::kSoap, FoodSpawn::kCoin}) {
        SCOPED_TRACE(kind);
        Load();
        OnlyPlacedItems(*this);
        // Score and coins start above zero, so that a penalty or a reset on a miss would show.
        Manager().score = 4;
        Manager().money = 2;
        Ref<SceneObject> item(&Place(*this, kind, {2.5f, 6.5f, 0.0f}));  // far from the turtle at 0
        // Read after the item was taken, so its return has to bring the count to exactly one more.
        // That shows it went back to the pool and was not just switched off.
        const std::size_t waiting = Spawn().Waiting(kind);
        int frames = 0;
        while (item->ActiveSelf() && frames < 400) {
            Frame();
            ++frames;
        }
        EXPECT_LT(frames, 400);
        EXPECT_LT(item->transform.Position().y, -4.3f) << "it fell past the turtle to the floor";
        EXPECT_EQ(Spawn().Waiting(kind), waiting + 1);
        EXPECT_FLOAT_EQ(Manager().score, 4.0f);
        EXPECT_EQ(Manager().money, 2);
        EXPECT_TRUE(Manager().gameStarted);
    }
}

TEST_F(FoodCatchFixture, TheFloorLeavesAnythingElseAlone) {
    Load();
    SceneObject& other = engine.CreateObject("Bread");
    // Lower than the -4.3 that landed items have passed, and with a body and a collider of its
    // own, so the floor has something to meet.
    other.transform.SetPosition({0.0f, -5.4f, 0.0f});
    other.AddComponent<Body>();
    other.AddComponent<CircleCollider>(0.3f)->SetTrigger(true);
    Frames(5);
    EXPECT_TRUE(other.ActiveSelf());
    EXPECT_FALSE(other.IsRemoved());
}

TEST_F(FoodCatchFixture, AWaveLaysThirtyHalfSizeCoinsAcrossTheTopWhenADropMeetsTheScore) {
    Load();
    TurtleObject()->SetActive(false);
    Manager().StartGame();
    Manager().score = 10;
    Seconds(1.5);  // one look of the spawner at score 10
    EXPECT_EQ(Spawn().nextwave, 20);
    std::vector<SceneObject*> small;
    // Half size is what tells the wave's coins from ordinary drops that may be falling at the same
    // time.
    for (SceneObject* o : Items())
        if (o->transform.LocalScale() == Vector3{0.5f, 0.5f, 1.0f}) small.push_back(o);
    ASSERT_EQ(small.size(), 30u);
    float lo = 1e9f, hi = -1e9f;
    for (SceneObject* c : small) {
        EXPECT_EQ(c->name, "Coin");
        lo = std::min(lo, c->transform.Position().x);
        hi = std::max(hi, c->transform.Position().x);
    }
    // The 5 units from start to end are cut into 30 steps of 10/60. Coin k lies at -2.5 + k *
    // 10/60 for k from 1 to 30, so the first is one step in from the left and the last is exactly
    // on the right end.
    EXPECT_NEAR(lo, -2.5f + 10.0f / 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(hi, 2.5f);
    EXPECT_TRUE(engine.Find("CoinWaveBanner")) << "the wave is announced";
}

TEST_F(FoodCatchFixture, AWaveCoinCountsOneAndComesBackFullSizeFromThePool) {
    Load();
    OnlyPlacedItems(*this);
    SceneObject& coin = Place(*this, FoodSpawn::kCoin, {0.0f, -3.0f, 0.0f});
    coin.transform.SetLocalScale({0.5f, 0.5f, 1.0f});
    Frames(60);
    EXPECT_EQ(Manager().money, 1);
    EXPECT_FALSE(coin.ActiveSelf());
    // The pool hands out its most recent return first.
    SceneObject& again = Spawn().Take(FoodSpawn::kCoin);
    EXPECT_EQ(&again, &coin);
    // Size, turn and speed must all be reset between two uses. Otherwise an ordinary drop could
    // come out half size and already falling fast.
    EXPECT_EQ(again.transform.LocalScale(), (Vector3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(again.transform.LocalRotation(), 0.0f);
    EXPECT_EQ(again.GetComponent<Body>()->Velocity(), (Vector2{0.0f, 0.0f}));
}

TEST_F(FoodCatchFixture, AScoreThatSkipsTheWaveMarkSkipsEveryLaterWave) {
    Load();
    TurtleObject()->SetActive(false);
    Manager().StartGame();
    Manager().score = 9;
    // More than a second, so the spawner has looked at least once while the score was still below
    // the mark.
    Seconds(1.1);
    Manager().score = 11;
    Seconds(2);
    EXPECT_EQ(Spawn().nextwave, 10);
    Manager().score = 20;
    Seconds(2);
    // A wave needs the score to equal the mark, and only a wave moves the mark on. Going from 9 to
    // 11 leaves it at 10, so a score of 20 finds no match either.
    EXPECT_EQ(Spawn().nextwave, 10);
    for (SceneObject* o : Items()) EXPECT_EQ(o->transform.LocalScale().x, o->name == "Coin" ? 1.0f : FoodCatch::Tuning::kFoodScale);
}

// At the fastest drop rate with waves coming, every item comes out of what was made at scene start.
TEST_F(FoodCatchFixture, ThePoolsNeverGrowAfterSceneStartEvenAtTheFastestDrops) {
    Load(9);
    TurtleObject()->SetActive(false);
    Manager().StartGame();
    Manager().score = 100;
    std::size_t most = 0;
    for (int second = 0; second < 20; ++second) {
        // A wave moves the mark past the score, so it is set back each second to let another
        // thirty coins fall on top of the 60 drops.
        Spawn().nextwave = 100;  // a wave every second on top
        Seconds(1);
        most = std::max(most, Items().size());
    }
    // Makes sure the pools were really put under load; without this the check below could pass on
    // a quiet run.
    EXPECT_GT(most, 150u) << "the busiest fall was reached";
    for (int kind : {0, 1, 2}) EXPECT_EQ(Spawn().Made(kind), static_cast<std::size_t>(Spawn().pooledCopies[static_cast<std::size_t>(kind)]));
}

TEST_F(FoodCatchFixture, TheTurtleFollowsTheFingerOneToOneWithoutAJumpAndStaysOnScreen) {
    Load();
    auto* turtle = TurtleObject()->GetComponent<FoodCatch::Turtle>();
    // Down 1.2 units left of the turtle, then steady moves.
    Play("at 0 drag " + std::to_string(RefX(-1.2f)) + " 900 " + std::to_string(RefX(-0.2f)) + " 900 1\n"
         "at 1.5 drag 100 1200 1080 1200 0.5\n"
         "at 2.5 drag 900 1200 0 1200 0.5\n");
    Frames(2);  // down, then the first held frame, the finger 2/60 units on
    EXPECT_NEAR(TurtleObject()->transform.Position().x, 2.0f / 60.0f, 2e-3f) << "no jump to the finger";
    EXPECT_TRUE(Manager().gameStarted);
    Seconds(0.5);
    EXPECT_NEAR(TurtleObject()->transform.Position().x, 32.0f / 60.0f, 2e-3f) << "as far as the finger went";
    Seconds(0.6);
    EXPECT_NEAR(TurtleObject()->transform.Position().x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(TurtleObject()->transform.Position().y, -4.0f);
    Seconds(1);
    // The second drag covers 980 pixels, about 5.1 units. From 1.0 that would carry the turtle
    // well out of view, so it has to stop exactly at its limit.
    EXPECT_FLOAT_EQ(TurtleObject()->transform.Position().x, turtle->MaxX());
    Seconds(1);
    EXPECT_FLOAT_EQ(TurtleObject()->transform.Position().x, turtle->MinX());
    // The limit is the view's edge moved in by half the turtle's width, so the whole turtle stays
    // visible and not just its centre.
    EXPECT_NEAR(turtle->MinX(), -2.8125f + FoodCatch::Tuning::kTurtleHalfWidth, 1e-5f);
}

TEST_F(FoodCatchFixture, LeftAndRightKeysStepTheTurtleStartTheRunAndStopAtTheEdges) {
    Load();
    Play("at 0 key Right\nat 0.1 key Right\nat 0.2 key Left\n");
    Seconds(0.3);
    EXPECT_TRUE(Manager().gameStarted);
    // Two steps right and one left leave one step right.
    EXPECT_NEAR(TurtleObject()->transform.Position().x, FoodCatch::Tuning::kKeyStep, 1e-5f);
    std::string many;
    // Twelve presses 0.05 s apart end at 0.55 s, inside the second stepped below. Landing exactly
    // on the limit shows that the surplus presses are dropped.
    for (int i = 0; i < 12; ++i) many += "at " + std::to_string(i * 0.05) + " key Left\n";
    Play(many);
    Seconds(1);
    EXPECT_FLOAT_EQ(TurtleObject()->transform.Position().x, TurtleObject()->GetComponent<FoodCatch::Turtle>()->MinX());
}

TEST_F(FoodCatchFixture, APressOnTheRankingButtonNeitherGrabsNorStarts) {
    Load();
    Play("at 0 tap 540 1000\n");  // the hint's ranking button, signed out
    Seconds(0.5);
    EXPECT_FALSE(Manager().gameStarted);
    // The same scene must still start from a press elsewhere, which shows that the first press was
    // ignored because of where it fell.
    Play("at 0 drag 540 1300 560 1300 0.2\n");  // the play area below the hint
    Seconds(0.5);
    EXPECT_TRUE(Manager().gameStarted);
}

TEST_F(FoodCatchFixture, EveryCatchSoundsAndShowsWhereItHappened) {
    struct Case {
        int kind;
        const char* speaker;
        const char* burst;
    };
    const Case cases[] = {{FoodSpawn::kFood, "FoodSound", "Crumbs"},
                          {FoodSpawn::kCoin, "CoinSound", "Sparkles"},
                          {FoodSpawn::kSoap, "SoapSound", "Bubbles"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speaker);
        Load();
        OnlyPlacedItems(*this);
        Place(*this, c.kind, {0.0f, -3.0f, 0.0f});
        // Stops at the first frame with live particles, since both the burst and the sound are
        // short and could be over if a fixed time were stepped.
        for (int i = 0; i < 60 && engine.Find(c.burst)->GetComponent<ParticleBurst>()->LiveParticles() == 0; ++i) Frame();
        EXPECT_TRUE(engine.Find(c.speaker)->GetComponent<AudioSource>()->IsPlaying());
        auto* burst = engine.Find(c.burst)->GetComponent<ParticleBurst>();
        EXPECT_GT(burst->LiveParticles(), 0);
        EXPECT_NEAR(burst->GetTransform().Position().x, 0.0f, 0.01f);
    }
}

TEST_F(FoodCatchFixture, ExitAfterARunPaysTheCoinsAndTenHappiness) {
    Load();
    store->SetFloat("money", 7.0f);
    store->SetFloat("happy", 30.0f);
    OnlyPlacedItems(*this);
    // The coin has to come before the soap, because the soap ends the run. Its one coin makes 7
    // into 8, and leaving adds 10 to the 30 happiness.
    Place(*this, FoodSpawn::kCoin, {0.0f, -3.0f, 0.0f});
    Frames(20);
    Place(*this, FoodSpawn::kSoap, {0.0f, -3.0f, 0.0f});
    Frames(20);
    Play("at 0 click ExitButton\n");
    Frames(3);
    // The fixture's home scene builds nothing, so the values read next are just what leaving the
    // game wrote.
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    EXPECT_FLOAT_EQ(store->GetFloat("money"), 8.0f);
    EXPECT_FLOAT_EQ(store->GetFloat("happy"), 40.0f);
}

}  // namespace

namespace {

// Everything a run shows, frame by frame: the turtle, each item in play, the score and coins.
std::vector<float> Trace(std::uint64_t seed, const std::string& input) {
    FoodCatchFixture::Reset();
    std::vector<float> out;
    // The empty TestBody lets the fixture be created as a plain object. It is destroyed when the
    // function returns, so two runs never share the global state that the fixture sets and clears.
    struct Run : FoodCatchFixture {
        void TestBody() override {}
    } f;
    f.Load(seed);
    f.Play(input);
    for (int frame = 0; frame < 60 * 25; ++frame) {
        f.Frame();
        // Soap removes the turtle, so later frames record one number less. Equal runs still line
        // up, because they lose it on the same frame.
        if (SceneObject* t = f.TurtleObject()) out.push_back(t->transform.Position().x);
        for (SceneObject* o : f.Items()) {
            const Vector3 p = o->transform.Position();
            // The first letter, F, S or C, is stored as a number, so a different kind of item at
            // the same place also counts as a difference.
            out.insert(out.end(), {p.x, p.y, o->transform.Rotation(), static_cast<float>(o->name[0])});
        }
        out.push_back(f.Manager().score);
        out.push_back(static_cast<float>(f.Manager().money));
    }
    return out;
}

TEST(FoodCatchReplay, TheSameSeedAndInputGiveTheSameRunFrameByFrame) {
    const std::string input = "at 0.5 drag 540 1500 300 1500 3\nat 4 drag 300 1500 900 1500 6\nat 11 key Left\n";
    const std::vector<float> a = Trace(5, input), b = Trace(5, input), other = Trace(6, input);
    // Score and coins alone give 2 * 1500 = 3000 numbers, so a longer list proves that the turtle
    // or items were recorded too.
    ASSERT_GT(a.size(), 3000u);
    EXPECT_TRUE(a == b) << "bit for bit";
    // Guards the comparison above, which would also hold if the seed had no effect on the run.
    EXPECT_FALSE(a == other) << "the seed decides the drops";
}

}  // namespace
