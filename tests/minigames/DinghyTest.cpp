// The dinghy hop as the game builds it, played through taps on the screen's halves and the keys.
#include "DinghyFixture.h"

#include "minigames/dinghy/DeathPanel.h"
#include "minigames/dinghy/Dinghy.h"
#include "minigames/dinghy/DinghyFeedback.h"
#include "minigames/dinghy/DinghyScene.h"
#include "minigames/dinghy/GameManager.h"
#include "minigames/dinghy/PlayerInput.h"
#include "minigames/dinghy/Spawner.h"
#include "minigames/dinghy/TimeBonus.h"
#include "minigames/dinghy/UI_Timer_Manager.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/resources/Resources.h"
#include "pet/CatalogueManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace engine;

namespace {

using DinghyTest = DinghyFixture;

TEST_F(DinghyTest, TheRowStartsWithADinghyAtItsFirstPlaceAndNeverHasTwoGapsInARow) {
    for (std::uint64_t seed : {1u, 2u, 3u, 7u, 42u, 1234u}) {
        SCOPED_TRACE(seed);
        Load(seed);
        RunFor(1.0f);
        const std::vector<int> places = OccupiedPlaces();
        ASSERT_FALSE(places.empty());
        EXPECT_EQ(places.front(), 0) << "place 0, at x -6, is a dinghy";
        for (std::size_t i = 1; i < places.size(); ++i) {
            const int step = places[i] - places[i - 1];
            EXPECT_TRUE(step == 1 || step == 2) << "a gap is one place wide, between " << places[i - 1] << " and " << places[i];
        }
        // Every dinghy sits on a place of the row, at the row's height.
        for (Dinghy* d : engine.FindObjectsOfType<Dinghy>()) {
            const Vector3 p = d->GetTransform().Position();
            EXPECT_FLOAT_EQ(p.y, -1.5f);
            const float n = (p.x + 6.0f) / 1.1f;
            EXPECT_NEAR(n, std::round(n), 1e-4f);
        }
        // Within a second the spawner has topped the row up to twenty dinghies.
        EXPECT_EQ(TheSpawner().dinghies.size(), 20u);
        EXPECT_EQ(engine.FindObjectsOfType<Dinghy>().size(), 20u);
        EXPECT_EQ(places.size(), 20u);
        // Bonuses float one unit above a dinghy's place.
        std::map<int, int> dinghyAt;
        for (int p : places) dinghyAt[p] = 1;
        for (TimeBonus* b : engine.FindObjectsOfType<TimeBonus>()) {
            const Vector3 p = b->GetTransform().Position();
            EXPECT_FLOAT_EQ(p.y, -0.5f);
            EXPECT_EQ(dinghyAt.count(PlaceAt(p.x)), 1u) << "a bonus over place " << PlaceAt(p.x);
        }
    }
}

TEST_F(DinghyTest, BonusesComeThreeInTenClocksAndOneInTwoCoins) {
    // Place 0's bonuses are the turtle's as it lands there, so only the places after it count.
    int dinghies = 0, clocks = 0, coins = 0;
    for (std::uint64_t seed = 100; seed < 120; ++seed) {
        Load(seed);
        RunFor(1.0f);
        dinghies += static_cast<int>(OccupiedPlaces().size()) - 1;
        for (TimeBonus* b : engine.FindObjectsOfType<TimeBonus>())
            if (PlaceAt(b->GetTransform().Position().x) > 0) (b->isMoney ? coins : clocks) += 1;
    }
    ASSERT_EQ(dinghies, 380);
    EXPECT_NEAR(clocks, 114, 25);
    EXPECT_NEAR(coins, 190, 35);
}

TEST_F(DinghyTest, TheTurtleStandsOnTheFirstDinghyGroundedUntilTheFirstTap) {
    Load();
    for (int i = 0; i < 60; ++i) Frame();
    const float standing = TurtleY();
    EXPECT_GT(standing, -1.3f);
    EXPECT_LT(standing, -0.7f);
    EXPECT_FALSE(Manager().gameStarted);
    EXPECT_FLOAT_EQ(Timer().currentValue, 1.0f);

    Tap(LeftX());
    EXPECT_TRUE(Manager().gameStarted);
    EXPECT_EQ(Game().points, 0) << "the first tap only starts the run";
    EXPECT_EQ(Game().jumpCount, 0);
    const std::vector<float> row = RowXs();
    const float bar = Timer().currentValue;
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(RowXs(), row) << "nothing moved";
    EXPECT_FLOAT_EQ(TurtleY(), standing);
    EXPECT_NEAR(bar - Timer().currentValue, 0.1f * 30.0f / 60.0f, 1e-4f) << "the bar drains a tenth a second once the run is on";
    EXPECT_NEAR(Timer().timerBar->FillAmount(), Timer().currentValue, 1e-6f);
}

// Each way of hopping, by the half of the screen tapped or by the arrow keys.
TEST_F(DinghyTest, TheLeftHalfHopsOnePlaceAndTheRightHalfTwoButBothScoreOne) {
    struct Case {
        const char* what;
        float x;        // screen pixels from the left; < 0: a key instead
        Key key;
        int places;
    };
    const Case cases[] = {
        {"left edge", 5.0f, Key::None, 1},
        {"just left of the middle", 539.0f, Key::None, 1},
        {"the middle pixel", 540.0f, Key::None, 2},
        {"right edge", 1075.0f, Key::None, 2},
        {"Left key", -1.0f, Key::Left, 1},
        {"Right key", -1.0f, Key::Right, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t seed = c.places == 1 ? SeedWithPlaces({0, 1}) : SeedWithPlaces({0, 2});
        Load(seed);
        Start();
        const std::vector<float> row = RowXs();
        const std::vector<float> bonusXs = BonusXs();
        ASSERT_FALSE(bonusXs.empty());
        if (c.x >= 0.0f) Tap(c.x);
        else Press(c.key);
        EXPECT_EQ(Game().points, 1);
        EXPECT_EQ(Game().jumpCount, c.places);
        EXPECT_EQ(Manager().score, 1.0f);
        EXPECT_EQ(Manager().scoreText[0]->text, "1");
        // The row waits 0.05 s for the turtle to clear its deck (the tap took 0.033 s), then
        // jumps in one step.
        EXPECT_EQ(RowXs(), row);
        RunFor(0.05f);
        const std::vector<float> moved = RowXs();
        ASSERT_EQ(moved.size(), row.size());
        for (std::size_t i = 0; i < row.size(); ++i) EXPECT_NEAR(moved[i], row[i] - 1.1f * static_cast<float>(c.places), 1e-4f);
        // Bonuses left over the row travel with it; the one the turtle takes on landing goes.
        const std::vector<float> bonusMoved = BonusXs();
        for (float x : bonusMoved) {
            const bool fromRow = std::any_of(bonusXs.begin(), bonusXs.end(), [&](float b) {
                return std::fabs(b - 1.1f * static_cast<float>(c.places) - x) < 1e-4f;
            });
            EXPECT_TRUE(fromRow) << x;
        }
        // It comes down on the dinghy that was c.places ahead, and can hop again.
        RunFor(0.6f);
        EXPECT_GT(TurtleY(), -1.0f);
        EXPECT_TRUE(Manager().gameStarted);
        EXPECT_TRUE(Grounded());
    }
}

TEST_F(DinghyTest, TheTurtleIsClearOfTheDeckWhenTheRowJumpsAndLandsAfterIt) {
    Load(SeedWithPlaces({0, 1}));
    Start();
    const float standing = TurtleY();
    Tap(LeftX());
    float lowestBeforeMove = 1e9f, apex = -1e9f;
    int framesUp = 0;
    // Until the row jumps, the turtle only rises: it cannot land on the deck it left.
    for (float t = 0.0f; t < 0.049f; t += 1.0f / 60.0f) {
        Frame();
        lowestBeforeMove = std::min(lowestBeforeMove, TurtleY());
    }
    EXPECT_GE(lowestBeforeMove, standing);
    while (!Grounded() && framesUp < 120) {
        Frame();
        apex = std::max(apex, TurtleY());
        ++framesUp;
    }
    EXPECT_GT(apex - standing, 0.3f) << "a hop is a visible hop";
    EXPECT_LT(apex - standing, 1.0f);
    const float airSeconds = static_cast<float>(framesUp + 3) / 60.0f;
    EXPECT_GT(airSeconds, 0.15f);
    EXPECT_LT(airSeconds, 0.35f);
}

TEST_F(DinghyTest, ATapWhileTheTurtleIsUpDoesNothingButShowsItCameTooSoon) {
    Load(SeedWithPlaces({0, 1, 2}));
    Start();
    Tap(LeftX());
    ASSERT_EQ(Game().points, 1);
    struct Case {
        const char* what;
        float after;  // seconds after the hop's tap
    };
    // Taps on the way up, at the top and coming down, by either half.
    const Case cases[] = {{"rising", 0.06f}, {"at the top", 0.12f}, {"falling", 0.18f}};
    int tooSoon = Feedback().Count(DinghyFeedback::kTooSoon);
    float elapsed = 2.0f / 60.0f;  // the tap's own two frames
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunFor(c.after - elapsed);
        ASSERT_FALSE(Grounded());
        Tap(elapsed < 0.1f ? LeftX() : RightX());
        elapsed = c.after + 2.0f / 60.0f;
        EXPECT_EQ(Game().points, 1);
        EXPECT_EQ(Game().jumpCount, 1);
        EXPECT_EQ(Feedback().Count(DinghyFeedback::kTooSoon), ++tooSoon);
    }
    RunFor(0.5f);
    EXPECT_EQ(Game().jumpCount, 1) << "no tap was kept for later";
    Tap(LeftX());
    EXPECT_EQ(Game().jumpCount, 2) << "landed, the next tap hops";
}

TEST_F(DinghyTest, TwoTapsBeforeThePushHasActedAreOneHop) {
    // A frame of 1/60 s may pass without a physics step: the pushed turtle is still on its deck
    // and the probe still finds it. The second tap must not add a second push to the first.
    Load(SeedWithPlaces({0, 1, 2, 3}));
    Start();
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    const auto stepBefore = world.StepIndex();
    systems.input->QueueKey(Key::Left);
    engine.Frame(0.001);  // too short for a step
    ASSERT_EQ(world.StepIndex(), stepBefore);
    ASSERT_EQ(Game().points, 1);
    systems.input->QueueKey(Key::Right);
    engine.Frame(0.001);
    ASSERT_EQ(world.StepIndex(), stepBefore);
    EXPECT_EQ(Game().points, 1);
    EXPECT_EQ(Game().jumpCount, 1);
    Frame();
    ASSERT_GT(world.StepIndex(), stepBefore);
    EXPECT_LT(TurtleBody().Velocity().y, 6.0f) << "one push of 100, not two";
    EXPECT_GT(TurtleBody().Velocity().y, 3.0f);
    // A key and a press in one frame are one hop as well: the press's, two places here.
    RunFor(0.8f);
    ASSERT_TRUE(Grounded());
    systems.input->QueueKey(Key::Left);
    systems.input->QueuePointerDown({RightX(), 900.0f});
    Frame();
    systems.input->QueuePointerUp({RightX(), 900.0f});
    Frame();
    EXPECT_EQ(Game().points, 2);
    RunFor(0.6f);
    EXPECT_EQ(Game().jumpCount, 3);
}

TEST_F(DinghyTest, HoppingIntoAGapDropsTheTurtleInTheWaterAndEndsTheRun) {
    Load(SeedWithPlaces({0, 2}));
    Start();
    store->SetFloat("Dinghy", 0.5f);
    Ref<SceneObject> turtle(&TurtleObject());
    Tap(LeftX());  // place 1 is a gap
    RunFor(1.5f);
    EXPECT_FALSE(turtle) << "the turtle is gone";
    EXPECT_FALSE(Manager().gameStarted);
    EXPECT_TRUE(Manager().gameOverPanel->ActiveSelf());
    EXPECT_EQ(Manager().scoreText[1]->text, "Your score: 1");
    EXPECT_FLOAT_EQ(store->GetFloat("Dinghy"), 1.0f) << "the best score is kept";
    EXPECT_EQ(Feedback().Count(DinghyFeedback::kSplash), 1);
    // The bar stops where it was.
    const float left = Timer().currentValue;
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(Timer().currentValue, left);
}

TEST_F(DinghyTest, AnEmptyBarEndsTheRunOnce) {
    Load();
    Start();
    RunFor(9.9f);
    EXPECT_TRUE(Manager().gameStarted);
    RunFor(0.2f);
    EXPECT_FALSE(Manager().gameStarted);
    EXPECT_TRUE(Manager().gameOverPanel->ActiveSelf());
    EXPECT_EQ(Manager().scoreText[1]->text, "Your score: 0");
    EXPECT_FALSE(engine.Find("Turtle"));
    EXPECT_EQ(Timer().timerBar->FillAmount(), 0.0f);
    RunFor(1.0f);
    EXPECT_EQ(Feedback().Count(DinghyFeedback::kTimeUp), 1);
}

// The further the row has come, the faster the bar drains: a full bar lasts 10 s at the start,
// and 5.9 s once the row has come a thousand places. Standing still costs no more than it did.
TEST_F(DinghyTest, TheBarDrainsFasterTheFurtherTheRowHasCome) {
    Load(SeedWithPlaces({0, 2}));
    Start();
    struct Case {
        int placesCome;
        float perSecond;
    };
    for (const Case c : {Case{0, 0.1f}, Case{1000, 0.17f}}) {
        SCOPED_TRACE(c.placesCome);
        Game().jumpCount = c.placesCome;
        Timer().currentValue = 1.0f;
        RunFor(1.0f);
        EXPECT_NEAR(1.0f - Timer().currentValue, c.perSecond, 2e-5f);
    }
    // It goes by places, not hops: a double hop over the gap counts two.
    Game().jumpCount = 0;
    Tap(RightX());
    RunFor(0.5f);
    ASSERT_EQ(Game().points, 1);
    ASSERT_EQ(Game().jumpCount, 2);
    Timer().currentValue = 1.0f;
    RunFor(1.0f);
    EXPECT_NEAR(1.0f - Timer().currentValue, 0.10014f, 2e-5f);
}

TEST_F(DinghyTest, ATimeBonusRefillsPartOfTheBarUpToFull) {
    Load();
    struct Case {
        float before, after;
    };
    for (const Case c : {Case{0.9f, 1.0f}, Case{0.5f, 0.65f}, Case{0.85f, 1.0f}, Case{0.0f, 0.15f}}) {
        SCOPED_TRACE(c.before);
        Timer().currentValue = c.before;
        Ref<SceneObject> clock(&SpawnBonus(false, {-6.0f, -0.5f}));
        Frame();
        Frame();
        EXPECT_FALSE(clock) << "taken";
        EXPECT_FLOAT_EQ(Timer().currentValue, c.after);
        EXPECT_EQ(Timer().maxValue, 1.0f);
    }
    EXPECT_EQ(Feedback().Count(DinghyFeedback::kClock), 4);
}

TEST_F(DinghyTest, OnlyTheTurtleTakesABonus) {
    Load();
    for (int i = 0; i < 30; ++i) Frame();
    const int coinsBefore = Manager().money;
    // A coin and a clock over the turtle, and a copy of each beside it touched by a stranger.
    Ref<SceneObject> coin(&SpawnBonus(true, {-6.0f, -0.5f}));
    Ref<SceneObject> strangerCoin(&SpawnBonus(true, {-2.0f, 3.0f}));
    Ref<SceneObject> strangerClock(&SpawnBonus(false, {-2.0f, 3.0f}));
    SceneObject& stranger = engine.CreateObject("Gull");
    stranger.transform.SetPosition({-2.0f, 3.0f, 0.0f});
    stranger.AddComponent<Body>()->SetGravityScale(0.0f);
    stranger.AddComponent<CircleCollider>(0.4f);
    Timer().currentValue = 0.5f;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(coin);
    EXPECT_EQ(Manager().money, coinsBefore + 1);
    EXPECT_EQ(Manager().moneyText[0]->text, std::to_string(coinsBefore + 1));
    EXPECT_TRUE(strangerCoin);
    EXPECT_TRUE(strangerClock);
    EXPECT_FLOAT_EQ(Timer().currentValue, 0.5f);
}

TEST_F(DinghyTest, DinghiesPastTheLeftEdgeGoBackToThePoolAndTheRowIsToppedUp) {
    Load(SeedWithPlaces({0, 1, 2, 3, 4, 5}));
    Start();
    const std::size_t made = TheSpawner().DinghiesMade();
    EXPECT_EQ(made, TheSpawner().pooledDinghies);
    // Hop along the row by the rule a careful player keeps: one place unless it is a gap.
    for (int hop = 0; hop < 40 && Manager().gameStarted; ++hop) {
        const bool gapNext = !HasDinghyAt(-6.0f + 1.1f);
        Tap(gapNext ? RightX() : LeftX());
        RunFor(0.55f);
        Timer().currentValue = 1.0f;
        for (Dinghy* d : engine.FindObjectsOfType<Dinghy>()) EXPECT_GT(d->GetTransform().Position().x, -10.0f);
    }
    EXPECT_TRUE(Manager().gameStarted) << "a careful player does not fall";
    EXPECT_EQ(Game().points, 40);
    EXPECT_GE(Game().jumpCount, 40);
    EXPECT_EQ(TheSpawner().dinghies.size(), 20u);
    EXPECT_EQ(engine.FindObjectsOfType<Dinghy>().size(), 20u);
    EXPECT_EQ(TheSpawner().DinghiesMade(), made) << "no dinghy was made during the run";
}

TEST_F(DinghyTest, ALongRunHoldsNoMoreObjectsThanAShortOne) {
    Load(SeedWithPlaces({0, 1, 2}));
    Start();
    // A player who likes two places a hop, and takes one only when two ahead is a gap: the
    // bonuses over every place skipped are left behind, and have to go once off screen.
    std::size_t peakEarly = 0;
    for (int hop = 0; hop < 2000 && Manager().gameStarted; ++hop) {
        Press(HasDinghyAt(-6.0f + 2.2f) ? Key::Right : Key::Left);
        RunFor(0.55f);
        Timer().currentValue = 1.0f;
        const std::size_t objects = engine.Objects().size();
        if (hop < 100) {
            peakEarly = std::max(peakEarly, objects);
            continue;
        }
        // Twenty places of bonuses, a clock and a coin each, is more than any stretch of the row holds.
        ASSERT_LE(objects, peakEarly + 80) << "after " << hop << " hops";
        if (hop % 100 == 0) {
            for (TimeBonus* b : engine.FindObjectsOfType<TimeBonus>()) ASSERT_GT(b->GetTransform().Position().x, Spawner::kRemoveAtX);
        }
    }
    EXPECT_TRUE(Manager().gameStarted) << "the player keeps to the dinghies";
    EXPECT_EQ(Game().points, 2000);
    EXPECT_GT(Game().jumpCount, 3000) << "most hops skip a place";
}

TEST_F(DinghyTest, AfterTwelveHopsThePanelReadsYourScoreTwelve) {
    Load(SeedWithPlaces({0, 1}));
    Start();
    for (int hop = 0; hop < 12; ++hop) {
        Tap(HasDinghyAt(-6.0f + 1.1f) ? LeftX() : RightX());
        RunFor(0.55f);
        ASSERT_TRUE(Manager().gameStarted) << hop;
    }
    Manager().GameOver();
    Frame();
    EXPECT_EQ(Manager().scoreText[1]->text, "Your score: 12");
    EXPECT_EQ(Manager().scoreText[0]->text, "12");
}

TEST_F(DinghyTest, TheFirstTapGivesTheSameStartHoweverLongThePlayerWaited) {
    struct Seen {
        float turtleY, timer;
        std::vector<float> row, bonuses;
        int money;
    };
    std::vector<Seen> seen;
    for (float wait : {0.5f, 3.0f, 10.0f}) {
        SCOPED_TRACE(wait);
        Load(5);
        RunFor(wait);
        Tap(LeftX());
        ASSERT_TRUE(Manager().gameStarted);
        seen.push_back({TurtleY(), Timer().currentValue, RowXs(), BonusXs(), Manager().money});
    }
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i].turtleY, seen[0].turtleY, 1e-3f);
        EXPECT_FLOAT_EQ(seen[i].timer, seen[0].timer) << "the bar starts draining at the tap, not before";
        EXPECT_EQ(seen[i].row, seen[0].row);
        EXPECT_EQ(seen[i].bonuses, seen[0].bonuses);
        EXPECT_EQ(seen[i].money, seen[0].money);
    }
}

TEST_F(DinghyTest, RestartOnThePanelPaysTheRunOnceAndReloadsTheScene) {
    struct Case {
        const char* button;
        int scene;
    };
    for (const Case c : {Case{"RestartButton", 5}, Case{"ExitButton", 0}}) {
        SCOPED_TRACE(c.button);
        store->SetFloat("money", 10.0f);
        store->SetFloat("happy", 40.0f);
        Load();
        Start();
        Manager().money = 3;
        Manager().GameOver();
        Frame();
        // Two presses in one frame, as a quick double tap can give.
        systems.input->QueueClick(c.button);
        systems.input->QueueClick(c.button);
        Frame();
        Frame();
        EXPECT_EQ(engine.ActiveSceneIndex(), c.scene);
        EXPECT_FLOAT_EQ(store->GetFloat("money"), 13.0f);
        EXPECT_FLOAT_EQ(store->GetFloat("happy"), 50.0f);
    }
}

TEST_F(DinghyTest, TheTurtleHopsInWhatItWearsAtHome) {
    Resources::SetRoot(TP_ASSETS_DIR);
    ASSERT_TRUE(pet::CatalogueManager::LoadShared(TP_ASSETS_DIR));
    // A worn hat, an empty glasses slot, a scarf from a catalogue this build does not have, and
    // a teddy never stored.
    store->SetInt("hat", 5);
    store->SetInt("glasses", -1);
    store->SetInt("scarf", 999);
    Load();
    auto slot = [&](const char* name) {
        for (SceneObject* child : TurtleObject().Children())
            if (child->name == name) return child->GetComponent<SpriteRenderer>()->sprite;
        throw std::runtime_error(name);
    };
    EXPECT_EQ(slot("hat"), Resources::LoadSprite("Wears/hat/5"));
    EXPECT_NE(slot("hat"), nullptr);
    for (const char* empty : {"glasses", "scarf", "teddy", "shield"}) EXPECT_EQ(slot(empty), nullptr) << empty;
}

// The sun is drawn behind the canvas, so a text or a button over it loses its contrast: on a
// 16:9 and a 20:9 phone, on the start screen and during the run, it lies under neither.
TEST_F(DinghyTest, TheSunLiesUnderNoTextAndNoButton) {
    for (const int height : {1920, 2400}) {
        SCOPED_TRACE(height);
        Screen::SetSize(1080, height);
        Load();
        for (const bool playing : {false, true}) {
            SCOPED_TRACE(playing ? "playing" : "start screen");
            if (playing) Start();
            RunFor(0.3f);
            SceneObject* sun = engine.Find("Sun");
            ASSERT_TRUE(sun);
            const auto* art = sun->GetComponent<SpriteRenderer>();
            ASSERT_TRUE(art && art->sprite);
            const Camera& cam = *Camera::Main();
            const Vector2 half = art->sprite->WorldSize() * 0.5f * sun->transform.LossyScale().x;
            const Vector3 c = sun->transform.Position();
            const Vector3 lo = cam.WorldToScreenPoint({c.x - half.x, c.y - half.y, 0.0f});
            const Vector3 hi = cam.WorldToScreenPoint({c.x + half.x, c.y + half.y, 0.0f});
            const RectF sunBox{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            ASSERT_GT(sunBox.w, 50.0f);
            int judged = 0;
            for (const auto& o : engine.Objects()) {
                if (o->IsRemoved() || !o->ActiveInHierarchy()) continue;
                const Text* text = o->GetComponent<Text>();
                const Button* button = o->GetComponent<Button>();
                const bool shown = (text && !text->text.empty()) || (button && button->IsActiveAndEnabled());
                const UiRect* rect = o->GetComponent<UiRect>();
                const Canvas* canvas = nullptr;
                for (const SceneObject* p = o.get(); p && !canvas; p = p->Parent()) canvas = p->GetComponent<Canvas>();
                if (!shown || !rect || !canvas) continue;
                const RectF r = rect->CanvasRect();
                const Vector2 a = canvas->CanvasToScreen({r.x, r.y}), b = canvas->CanvasToScreen({r.XMax(), r.YMax()});
                const RectF onScreen{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
                ++judged;
                const RectF overlap = sunBox.Intersect(onScreen);
                EXPECT_FALSE(overlap.w > 0.5f && overlap.h > 0.5f) << o->name << " lies over the sun";
            }
            EXPECT_GT(judged, 3);
        }
    }
}

}  // namespace
