#include "TilesFixture.h"

#include "minigames/tiles/KremowkaAnimator.h"
#include "minigames/tiles/TilesFeedback.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"

#include <algorithm>
#include <cstring>

using namespace engine;
using Project::GameManager;
using Project::Level;
using Project::Tile;
using State = Project::GameManager::State;

namespace {

constexpr float kDtF = static_cast<float>(TilesFixture::kDt);

// A short table whose levels change after few taps: 2x2 with one angry face, 3x3 with two,
// 4x4 with three, then 5x5 with four for good.
std::vector<Level> QuickLevels() { return {{2, 2, 1}, {4, 3, 2}, {6, 4, 3}, {1000000, 5, 4}}; }

bool Whole(float v) { return v == 1.0f || v == -1.0f; }

TEST_F(TilesFixture, NothingRunsBeforeStartThenTheFirstLevelDealsItsBoard) {
    Load();
    Wait(2.0);
    EXPECT_EQ(Game().CurrentState(), State::StartMenu);
    EXPECT_TRUE(InPlay().empty());
    EXPECT_EQ(Game().TimeLeft(), 0.0f);
    EXPECT_FALSE(Manager().gameStarted);

    Start();
    EXPECT_EQ(Game().CurrentState(), State::Play);
    EXPECT_TRUE(Manager().gameStarted) << "the run manager knows a run is on";
    EXPECT_EQ(Game().TimeLeft(), Game().MaxTime());
    const Level& first = Game().Levels().front();
    EXPECT_EQ(Game().ActiveTiles(), first.activeTiles());
    EXPECT_EQ(static_cast<int>(InPlay().size()), first.activeTiles());
    EXPECT_EQ(AngryInPlay(), first.angryPopesCount);
    EXPECT_EQ(engine.Find("StartPanel"), nullptr) << "the start panel is put away";
    Frame();
    EXPECT_FLOAT_EQ(Game().TimeLeft(), Game().MaxTime() - kDtF) << "the time runs from the first frame of play";
}

// What one tap does to the clock, the score and the coins, through the pointer.
TEST_F(TilesFixture, ATapMovesTheClockScoreAndCoinsByItsAnswer) {
    struct Case {
        const char* what;
        bool angry;
        float waitBelow;  // play on until this little time is left (0: tap at once)
    };
    const Case cases[] = {
        {"a right tap at full time stays at full time", true, 0.0f},
        {"a wrong tap costs the penalty", false, 0.0f},
        {"a right tap gives the reward back", true, 5.0f},
        {"a wrong tap with less left than the penalty leaves 0", false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        Start();
        while (c.waitBelow > 0.0f && Game().TimeLeft() >= c.waitBelow) Frame();
        const float before = Game().TimeLeft();
        Tile* tile = FirstInPlay(c.angry);
        ASSERT_NE(tile, nullptr);
        Tap(tile);
        // The press frame and the release frame each take a frame's time; the answer lands
        // between them.
        const float answered = std::clamp(before - kDtF + (c.angry ? Game().TimeReward() : -Game().TimePenalty()), 0.0f,
                                          Game().MaxTime());
        EXPECT_FLOAT_EQ(Game().TimeLeft(), answered - kDtF);
        EXPECT_EQ(Game().Score(), c.angry ? 1 : 0);
        EXPECT_EQ(Manager().money, c.angry ? 2 : 0);
        EXPECT_EQ(Manager().score, c.angry ? 1.0f : 0.0f);
        EXPECT_EQ(Manager().scoreText[0]->text, c.angry ? "1" : "0");
        EXPECT_EQ(Manager().moneyText[0]->text, c.angry ? "2" : "0");
        if (answered == 0.0f) {
            EXPECT_EQ(Game().CurrentState(), State::Lost) << "the frame after the 0 takes it below";
            Frame();
            EXPECT_TRUE(Manager().gameOverPanel->ActiveSelf());
        } else {
            EXPECT_EQ(Game().CurrentState(), State::Play);
        }
    }
}

TEST_F(TilesFixture, EveryTapTurnsEveryTileInPlayToAFreshArrangement) {
    tuning.levels = {{1, 2, 1}, {1000000, 3, 2}};
    tuning.maxTime = 60.0f;
    Load(3);
    Start();
    Tap(FirstInPlay(true));  // to the 3x3 level with two angry faces
    Frame();
    ASSERT_EQ(Game().CurrentLevel(), 1);
    ASSERT_EQ(InPlay().size(), 9u);
    for (int tap = 0; tap < 12; ++tap) {
        SCOPED_TRACE(tap);
        Wait(0.45);
        std::vector<SpritePtr> shownBefore;
        for (Tile* t : InPlay()) shownBefore.push_back(t->FaceImage()->sprite);
        Tap(FirstInPlay(tap % 3 != 0));
        EXPECT_EQ(InPlay().size(), 9u);
        EXPECT_EQ(AngryInPlay(), 2);
        for (Tile* t : InPlay()) {
            const Vector3 s = t->CardImage()->Object().GetComponent<UiRect>()->localScale;
            EXPECT_TRUE(!Whole(s.x) || !Whole(s.y)) << "every card is part-way through its turn";
        }
        // The face changes only once the card stands edge-on.
        Wait(0.1);
        std::size_t i = 0;
        for (Tile* t : InPlay()) EXPECT_EQ(t->FaceImage()->sprite, shownBefore[i++]);
        Wait(0.35);
        for (Tile* t : InPlay()) {
            const Vector3 s = t->CardImage()->Object().GetComponent<UiRect>()->localScale;
            EXPECT_TRUE(Whole(s.x) && Whole(s.y)) << s.x << " " << s.y;
            EXPECT_EQ(t->FaceImage()->sprite, t->tileContent->sprite);
        }
    }
}

// The next tap often comes while the cards are still turning: a card cut short must end a whole
// card again, never stuck edge-on where its face cannot be seen.
TEST_F(TilesFixture, TurnsCutShortEndAsWholeCards) {
    tuning.levels = {{1000000, 3, 2}};
    tuning.timePenalty = 0.0f;  // wrong taps must not end the run before the cards are looked at
    Load(4);
    Start();
    for (int tap = 0; tap < 40; ++tap) {
        SCOPED_TRACE(tap);
        Tap(InPlay()[static_cast<std::size_t>(tap % 9)]);
        // Just before the next tap comes, 0.2 s into the turn and the card edge-on: every card
        // still shows some of its width and height.
        Frames(9);
        for (Tile* t : InPlay()) {
            const Vector3 s = t->CardImage()->Object().GetComponent<UiRect>()->localScale;
            EXPECT_GT(std::abs(s.x), 0.1f) << t->Object().name;
            EXPECT_GT(std::abs(s.y), 0.1f) << t->Object().name;
        }
        Frames(1);
    }
    Wait(1.0);
    for (Tile* t : InPlay()) {
        const Vector3 s = t->CardImage()->Object().GetComponent<UiRect>()->localScale;
        EXPECT_TRUE(Whole(s.x) && Whole(s.y)) << t->Object().name << ": " << s.x << " x " << s.y;
    }
}

TEST_F(TilesFixture, TapsWhileTheCardsTurn) {
    struct Case {
        const char* what;
        bool sameTile;
        double gap;  // seconds from the first tap's release to the second press
        bool secondCounts;
    };
    const Case cases[] = {
        {"another tile mid-turn answers with its new face", false, 0.1, true},
        {"a double tap on one tile counts once", true, 0.1, false},
        {"the same tile again once its turn is over counts", true, 0.45, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(5);
        Start();
        Tile* first = FirstInPlay(true);
        Tile* second = c.sameTile ? first : FirstInPlay(false, first);
        Tap(first);
        ASSERT_EQ(Game().Score(), 1);
        Wait(c.gap);
        const std::vector<Tile*> tiles = InPlay();
        std::vector<bool> arrangement;
        for (Tile* t : tiles) arrangement.push_back(t->tileContent->isAngry);
        const bool secondAngry = second->tileContent->isAngry;  // its new face, turning in or not
        const float before = Game().TimeLeft();
        Tap(second);
        if (c.secondCounts) {
            EXPECT_EQ(Game().Score(), secondAngry ? 2 : 1);
            const float answered = std::clamp(before - kDtF + (secondAngry ? Game().TimeReward() : -Game().TimePenalty()),
                                              0.0f, Game().MaxTime());
            EXPECT_FLOAT_EQ(Game().TimeLeft(), answered - kDtF);
        } else {
            EXPECT_EQ(Game().Score(), 1);
            EXPECT_FLOAT_EQ(Game().TimeLeft(), before - 2 * kDtF) << "no penalty for the second tap";
            std::vector<bool> after;
            for (Tile* t : tiles) after.push_back(t->tileContent->isAngry);
            EXPECT_EQ(after, arrangement) << "and no new arrangement";
        }
    }
}

TEST_F(TilesFixture, EachThresholdOpensTheNextLevelWithFullTimeAndItsLargerBoard) {
    tuning.levels = QuickLevels();
    Load(6);
    Start();
    int expectedLevel = 0;
    for (int score = 1; score <= 9; ++score) {
        SCOPED_TRACE(score);
        Wait(0.45);
        Tap(FirstInPlay(true));
        ASSERT_EQ(Game().Score(), score);
        const bool levelUp = tuning.levels[static_cast<std::size_t>(expectedLevel)].nextLevelScoreThreshold == score &&
                             expectedLevel + 1 < static_cast<int>(tuning.levels.size());
        if (!levelUp) {
            EXPECT_EQ(Game().CurrentState(), State::Play);
            EXPECT_EQ(Game().CurrentLevel(), expectedLevel);
            continue;
        }
        ++expectedLevel;
        EXPECT_EQ(Game().CurrentState(), State::Start);
        Frame();
        const Level& level = tuning.levels[static_cast<std::size_t>(expectedLevel)];
        EXPECT_EQ(Game().CurrentState(), State::Play);
        EXPECT_EQ(Game().CurrentLevel(), expectedLevel);
        EXPECT_EQ(Game().TimeLeft(), Game().MaxTime());
        EXPECT_EQ(Game().ActiveTiles(), level.activeTiles());
        EXPECT_EQ(Named("Board").GetComponent<GridLayout>()->fixedColumnCount, level.gridDimensions);
        const auto& all = Game().Tiles();
        for (std::size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(all[i]->Object().ActiveSelf(), static_cast<int>(i) < level.activeTiles()) << "tile " << i;
        EXPECT_EQ(AngryInPlay(), level.angryPopesCount);
        EXPECT_EQ(Named("LevelText").GetComponent<Text>()->text, "Level " + std::to_string(expectedLevel + 1));
    }
    EXPECT_EQ(expectedLevel, 3) << "the last level keeps the run";
}

// With no time back for a right answer, the tap that reaches the threshold can also be the frame
// in which the time runs out: the run is lost, on the level it had just reached.
TEST_F(TilesFixture, ThresholdAndTimeOutInOneFrameLoseTheRunOnTheNewLevel) {
    tuning.levels = QuickLevels();
    tuning.timeReward = 0.0f;
    Load(7);
    Start();
    Tap(FirstInPlay(true));
    Wait(0.45);
    while (Game().TimeLeft() >= 2.5f * kDtF) Frame();
    Tap(FirstInPlay(true));  // the release frame reaches the threshold and goes below 0
    EXPECT_EQ(Game().Score(), 2);
    EXPECT_EQ(Game().CurrentState(), State::Lost);
    EXPECT_EQ(Game().CurrentLevel(), 1);
    Frame();
    EXPECT_TRUE(Manager().gameOverPanel->ActiveSelf());
    EXPECT_EQ(Manager().scoreText[1]->text, "Score: 2");
    EXPECT_FLOAT_EQ(store->GetFloat("Tiles"), 2.0f);
}

TEST_F(TilesFixture, RunningOutOfTimeEndsTheRunOnceAndTheBoardTakesNoMoreTaps) {
    Load();
    Start();
    Tap(FirstInPlay(true));
    Wait(Game().MaxTime() + 0.5);
    EXPECT_EQ(Game().CurrentState(), State::Lost);
    EXPECT_TRUE(Manager().gameOverPanel->ActiveSelf());
    EXPECT_FALSE(Manager().gameStarted);
    EXPECT_EQ(Manager().scoreText[1]->text, "Score: 1");
    EXPECT_FLOAT_EQ(store->GetFloat("Tiles"), 1.0f);
    Tile* angry = FirstInPlay(true);
    ASSERT_NE(angry, nullptr);
    Tap(angry);
    EXPECT_EQ(Game().Score(), 1) << "the end panel covers the board";
    EXPECT_EQ(Manager().money, 2);
}

TEST_F(TilesFixture, TheTimeBarShowsTheTimeLeftFromTheLeft) {
    struct Case {
        const char* what;
        float maxTime;
        bool start;
        double play;
        float visible;  // the part of the bar left showing
    };
    const Case cases[] = {
        {"before the run it is empty", 10.0f, false, 0.0, 0.0f},
        {"at the start it is full", 10.0f, true, 0.0, 1.0f},
        {"a quarter of the time gone", 8.0f, true, 2.0, 0.75f},
        {"no time at all shows nothing", 0.0f, true, 0.0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tuning.maxTime = c.maxTime;
        Load();
        if (c.start) Start();
        Wait(c.play);
        Frame();  // the bar follows in the next update; undo that frame's tick in the reckoning
        auto* mask = Named("TimeBarMask").GetComponent<RectMask>();
        const float w = Named("TimeBarMask").GetComponent<UiRect>()->Width();
        const float expected = c.maxTime == 0.0f || !c.start ? c.visible : c.visible - kDtF / c.maxTime * 2.0f;
        EXPECT_NEAR(mask->padding.right, w * (1.0f - std::max(0.0f, expected)), w * kDtF / std::max(c.maxTime, 1.0f) + 0.01f);
        EXPECT_EQ(mask->padding.left, 0.0f);
        EXPECT_EQ(mask->padding.top, 0.0f);
        EXPECT_EQ(mask->padding.bottom, 0.0f);
        EXPECT_NEAR(mask->ClipRect().x, Named("TimeBarMask").GetComponent<UiRect>()->CanvasRect().x, 0.01f)
            << "it shrinks from the right";
    }
}

// Bad scene data is named once in the log and the run stops at the last sound level.
TEST_F(TilesFixture, BadLevelTablesAreNamedOnceAndPlayStopsAtTheLastSoundLevel) {
    struct Case {
        const char* what;
        std::vector<Level> levels;
        int tiles;
        const char* named;  // nullptr: no complaint
        std::size_t kept;
    };
    const Case cases[] = {
        {"the shipped table", Project::TilesTuning{}.levels, 25, nullptr, Project::TilesTuning{}.levels.size()},
        {"more angry faces than tiles", {{3, 2, 1}, {6, 2, 5}, {1000, 3, 2}}, 25, "level 2 ", 1},
        {"too few tile objects for the largest grid", {{3, 2, 1}, {6, 3, 2}, {1000, 4, 3}}, 9, "level 3 ", 2},
        {"a threshold below the one before", {{5, 2, 1}, {3, 3, 2}, {1000, 4, 3}}, 25, "level 2 ", 2},
        {"a threshold equal to the one before", {{5, 2, 1}, {5, 3, 2}, {1000, 4, 3}}, 25, "level 2 ", 2},
        {"a first threshold the starting score already meets", {{0, 2, 1}, {1000, 3, 2}}, 25, "level 1 ", 1},
        {"a grid of no tiles", {{3, 0, 1}}, 25, "level 1 ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tuning = {};
        tuning.levels = c.levels;
        tuning.tileObjects = c.tiles;
        LogCapture log;
        Load(8);
        const auto errors = log.Texts(LogLevel::Error);
        if (!c.named) {
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
        }
        ASSERT_EQ(Game().Levels().size(), c.kept);
        Start();
        if (c.kept == 0) {
            EXPECT_EQ(Game().CurrentState(), State::StartMenu) << "nothing to play, and nothing breaks";
            continue;
        }
        for (int tap = 0; tap < 8 && Game().CurrentState() != State::Lost; ++tap) {
            Wait(0.45);
            Tap(FirstInPlay(true));
            Frame();
        }
        EXPECT_LT(Game().CurrentLevel(), static_cast<int>(c.kept));
        EXPECT_EQ(static_cast<int>(InPlay().size()), Game().Levels()[static_cast<std::size_t>(Game().CurrentLevel())].activeTiles());
        EXPECT_EQ(AngryInPlay(), Game().Levels()[static_cast<std::size_t>(Game().CurrentLevel())].angryPopesCount);
    }
}

// Every event is heard and seen: the answer's own sound and a flash of the board, a pop of the
// score for a right one and a red time bar for a wrong one, a banner for a new level and the end.
TEST_F(TilesFixture, EachEventHasItsSoundAndItsEffect) {
    tuning.levels = {{1, 2, 1}, {1000000, 3, 2}};
    Load();
    Start();
    auto* fx = engine.FindObjectOfType<Project::TilesFeedback>();
    ASSERT_NE(fx, nullptr);
    AudioSource* speaker = fx->audioSource.Get();
    Image* bar = Named("TimeBar").GetComponent<Image>();
    auto heard = [&] { return speaker->IsPlaying() && speaker->clip ? speaker->clip->Name() : std::string("nothing"); };

    Tap(FirstInPlay(false));
    EXPECT_EQ(heard(), "tileWrong");
    EXPECT_GT(fx->FlashLeft(), 0.0f);
    EXPECT_LT(bar->color.g, 1.0f) << "the time bar reddens";
    EXPECT_EQ(fx->PopLeft(), 0.0f);

    Wait(0.5);
    EXPECT_EQ(fx->FlashLeft(), 0.0f);
    EXPECT_EQ(bar->color.g, 1.0f);
    Tap(FirstInPlay(true));  // and the threshold: level 2 at once
    EXPECT_EQ(heard(), "levelUp");
    EXPECT_GT(fx->PopLeft(), 0.0f);
    EXPECT_GT(Named("ScoreText").GetComponent<UiRect>()->localScale.x, 1.0f) << "the score pops";
    ASSERT_NE(engine.Find("Banner"), nullptr);
    EXPECT_EQ(Named("BannerText").GetComponent<Text>()->text, "Level 2");

    Wait(0.5);
    Tap(FirstInPlay(true));
    EXPECT_EQ(heard(), "tileRight");

    Wait(Game().MaxTime() + 0.2);
    EXPECT_EQ(heard(), "gameOver");
    ASSERT_NE(engine.Find("Banner"), nullptr) << "the banner says why the run stopped";
    EXPECT_EQ(Named("BannerText").GetComponent<Text>()->text, "Time's up!");
}

// What a run shows after each of a fixed list of taps; the same seed and taps must give it back.
struct Trace {
    std::vector<int> scores;
    std::vector<float> times;
    std::vector<unsigned> angryMasks;
    int money = 0;
    bool operator==(const Trace&) const = default;
};

Trace Play(TilesFixture& f, std::uint64_t seed, double startAfter) {
    f.Load(seed);
    f.Wait(startAfter);
    f.Start();
    Trace trace;
    for (int tap = 0; tap < 30 && f.Game().CurrentState() == State::Play; ++tap) {
        f.Wait(0.3);
        const auto tiles = f.InPlay();
        f.Tap(tap % 2 == 0 ? f.FirstInPlay(true) : tiles[static_cast<std::size_t>((tap * 7) % static_cast<int>(tiles.size()))]);
        unsigned mask = 0;
        for (std::size_t i = 0; i < f.InPlay().size(); ++i) mask |= f.InPlay()[i]->tileContent->isAngry ? 1u << i : 0u;
        trace.scores.push_back(f.Game().Score());
        trace.times.push_back(f.Game().TimeLeft());
        trace.angryMasks.push_back(mask);
    }
    trace.money = f.Manager().money;
    return trace;
}

TEST_F(TilesFixture, TheSeedAndTheTapsDecideTheRunWhenEverThePlayerStarts) {
    const Trace reference = Play(*this, 9, 0.5);
    ASSERT_GT(reference.scores.back(), 0);
    for (double startAfter : {0.5, 3.0, 10.0}) {
        SCOPED_TRACE(startAfter);
        EXPECT_EQ(Play(*this, 9, startAfter), reference);
    }
    EXPECT_NE(Play(*this, 10, 0.5).angryMasks, reference.angryMasks) << "another seed deals other boards";
}

}  // namespace
