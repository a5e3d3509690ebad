/*
 * Drives two arcade run managers, the runner's in its own scene and the climber's in a small
 * hand-built one, from start to game over to leaving. A test starts a run, writes score and coins
 * straight into the manager, ends the run, then leaves by exit, restart or back and reads the
 * result from the save store. Game over records the best score, but coins and happiness are paid
 * only on leaving. The scene change shows after the next frame, so tests step one before checking
 * the active scene. The current save store and the time scale are global, so a store has to be
 * made current before the scene that uses it loads.
 */
#include "SkateScene.h"

#include "minigames/jumpup/Manager.h"
#include "minigames/skate/CoinsSpawn.h"
#include "minigames/skate/SkateTileSpawn.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/BackKey.h"
#include "platform/ui/UiBuild.h"
#include "support/RecordingAccount.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using namespace engine;

namespace {

// The channels are 255, 235 and 4 out of 255. The jackpot test compares the colour with EXPECT_EQ,
// so the digits have to give the same floats as the text's colour.
constexpr Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

// Adds a run already under way to the loaded runner scene. Tests that check the state before the
// start call Load() themselves.
struct SkateManagerFixture : ::testing::Test, SkateScene {
    void Started() {
        Load();
        Manager().StartGame();
        Frame();
    }
};

TEST_F(SkateManagerFixture, StartHidesTheHintAndLetsTimeRun) {
    Load();
    ASSERT_EQ(Time::TimeScale(), 0.0f);
    std::vector<SceneObject*> hidden;
    for (const auto& o : Manager().objectsToHideOnstart) hidden.push_back(o.Get());
    // Without this an empty list would let both loops below pass having checked nothing.
    ASSERT_FALSE(hidden.empty());
    for (SceneObject* o : hidden) EXPECT_TRUE(o->ActiveSelf());
    Manager().StartGame();
    for (SceneObject* o : hidden) EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Manager().gameStarted);
}

// The best score only ever goes up, and only when strictly beaten.
TEST_F(SkateManagerFixture, GameOverKeepsTheBestScoreOnlyWhenStrictlyBeaten) {
    // An empty optional means the key is absent, which is different from a stored 0: `stored` is
    // the record before the run, `after` the one expected once it ends.
    struct Case {
        std::optional<float> stored;
        float score;
        std::optional<float> after;
    };
    // A first run scoring 0 writes no key at all, since 0 does not beat the 0 a missing record
    // counts as. 7 against 7 leaves the record alone, and 7.5 replaces it.
    for (const Case& c : {Case{std::nullopt, 0.0f, std::nullopt}, Case{std::nullopt, 4.0f, 4.0f}, Case{7.0f, 7.0f, 7.0f},
                          Case{7.0f, 3.0f, 7.0f}, Case{7.0f, 7.5f, 7.5f}}) {
        SCOPED_TRACE(c.score);
        // Each case gets an empty store, so a record from the case before can't leak in. It must
        // be current, and hold the case's record, before Started() loads the scene.
        store = SaveStore::InMemory();
        SaveStore::SetCurrent(store.get());
        if (c.stored) store->SetFloat("Skate", *c.stored);
        Started();
        Manager().score = c.score;
        Manager().GameOver();
        EXPECT_EQ(store->HasKey("Skate"), c.after.has_value());
        if (c.after) {
            EXPECT_EQ(store->GetFloat("Skate"), *c.after);
        }
    }
}

// The board's own texts are at index 1. The score is shown rounded to a whole number, 12.6 as 13,
// while the save keeps 12.6 itself.
TEST_F(SkateManagerFixture, GameOverShowsTheBoardStopsTimeAndBothSpawners) {
    Started();
    Manager().score = 12.6f;
    Manager().Coins = 4;
    Manager().GameOver();
    EXPECT_TRUE(Manager().Scoreboard->ActiveSelf());
    EXPECT_EQ(Manager().Score[1]->text, "13");
    EXPECT_EQ(Manager().ClaimedCoins[1]->text, "4");
    EXPECT_FALSE(Manager().gameStarted);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Skate::SkateTileSpawn::Instance->gameOver);
    EXPECT_TRUE(Skate::CoinsSpawn::Instance->gameOver);
    EXPECT_FALSE(store->HasKey("money")) << "nothing is paid before the player leaves";

    // A second end in the same run (two blocks hit in one step) changes nothing of the first.
    Manager().score = 20.0f;
    // Both values differ from the first end's, and 20 would beat the stored 12.6, so a second end
    // that took effect would show on the board and in the record.
    Manager().Coins = 9;
    Manager().GameOver();
    EXPECT_EQ(Manager().Score[1]->text, "13");
    EXPECT_EQ(Manager().ClaimedCoins[1]->text, "4");
    EXPECT_FLOAT_EQ(store->GetFloat("Skate"), 12.6f);
}

// Happiness goes from 40 to 50; were the second Exit to pay as well, it would read 60.
TEST_F(SkateManagerFixture, ExitWithNoCoinsStillPaysTenHappinessAndLetsTimeRun) {
    Started();
    store->SetFloat("happy", 40.0f);
    Manager().GameOver();
    Manager().Exit();
    Manager().Exit();  // a second press in the same frame
    Frame();
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    EXPECT_EQ(store->GetFloat("money"), 0.0f);
    EXPECT_EQ(store->GetFloat("happy"), 50.0f);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// Money goes from 100 to 106, and happiness, with no key in this save, counts from 0 to 10. After
// the frame Manager() is the reloaded scene's, hence the zero coins.
TEST_F(SkateManagerFixture, RestartPaysAndReloadsTheRunnerWithTimeRunning) {
    Started();
    store->SetFloat("money", 100.0f);
    Manager().Coins = 6;
    Manager().GameOver();
    Manager().Restart();
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "before the reload";
    Frame();
    EXPECT_EQ(engine.ActiveSceneIndex(), 4);
    EXPECT_EQ(store->GetFloat("money"), 106.0f);
    EXPECT_EQ(store->GetFloat("happy"), 10.0f);
    EXPECT_EQ(Manager().Coins, 0) << "a fresh manager";
    EXPECT_FALSE(Manager().Over());
}

// The runner keeps no cloud balance: a signed-in player is paid in the save by every way out, and
// the account is told nothing (the minigames' run manager tells it; this one must not).
TEST_F(SkateManagerFixture, ASignedInPlayersPayStaysInTheSaveByEveryWayOut) {
    struct Case {
        const char* way;
        void (Skate::Manager::*leave)();
    };
    for (const Case& c :
         {Case{"exit", &Skate::Manager::Exit}, Case{"restart", &Skate::Manager::Restart}, Case{"back", &Skate::Manager::Back}}) {
        SCOPED_TRACE(c.way);
        store = SaveStore::InMemory();
        SaveStore::SetCurrent(store.get());
        Started();
        RecordingAccount account;
        pet::Account::Install(&account);
        Manager().Coins = 7;
        Manager().GameOver();
        Frames(60);  // past the back key's guard after a run's end
        (Manager().*c.leave)();
        // Read before any frame has run: the pay is written inside the leaving call itself, not
        // when the next scene loads.
        EXPECT_EQ(store->GetFloat("money"), 7.0f);
        EXPECT_TRUE(account.moneyWrites.empty());
        EXPECT_TRUE(account.runResults.empty());
        // The account is a local of this loop pass, so it is uninstalled before it goes out of
        // scope; the frame then lets the pending scene change happen.
        pet::Account::Install(nullptr);
        Frame();
    }
}

// A save on disk that refuses writes (a full disk) when the player leaves: neither the coins nor
// the happiness are kept, and the file stays in use, so the next pay lands.
TEST_F(SkateManagerFixture, ARefusedPayKeepsNeitherCoinsNorHappiness) {
    const std::filesystem::path dir = testsupport::TestScratchDir("skate-pay");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store = SaveStore::Open(dir / "save.db");
    SaveStore::SetCurrent(store.get());
    // The refused pass comes first and the accepted one reuses the same open store, which shows
    // that a failed write does not put the store out of use.
    for (const bool refuse : {true, false}) {
        SCOPED_TRACE(refuse ? "refused" : "accepted");
        Started();
        store->SetFloat("money", 100.0f);
        store->SetFloat("happy", 50.0f);
        Manager().Coins = 6;
        Manager().GameOver();
        // Writes are refused only now, so the starting 100 and 50 and the record from game over
        // are already stored and the pay alone meets the refusal.
        ASSERT_TRUE(store->SetRefuseWrites(refuse));
        Manager().Exit();
        Frame();
        EXPECT_EQ(engine.ActiveSceneIndex(), 0);
        EXPECT_FLOAT_EQ(store->GetFloat("money"), refuse ? 100.0f : 106.0f);
        EXPECT_FLOAT_EQ(store->GetFloat("happy"), refuse ? 50.0f : 60.0f);
        EXPECT_TRUE(store->Persistent());
        ASSERT_TRUE(store->SetRefuseWrites(false));
    }
    // A second store opened on the same file reads what reached the disk, not what the first one
    // may hold in memory.
    EXPECT_FLOAT_EQ(SaveStore::Open(dir / "save.db")->GetFloat("money"), 106.0f);
    // The global pointer is cleared before the store it points to is destroyed, and the store is
    // closed before its directory is deleted.
    SaveStore::SetCurrent(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
}

// Game over stops game time; the wheel still stops, after 26 draws in some 6.8 real seconds,
// on coins times its last draw, in yellow, with the coins before it still shown.
TEST_F(SkateManagerFixture, TheJackpotAfterGameOverReachesItsResultInRealTime) {
    // The multiplier depends on the seed, so seeds are tried until one stops on 3, giving the
    // fixed example 12 × 3 = 36. Each seed tried on the way is checked against its own multiplier.
    bool sawThree = false;
    for (std::uint64_t seed = 1; seed <= 40 && !sawThree; ++seed) {
        SCOPED_TRACE(seed);
        Load(seed);
        Manager().StartGame();
        Manager().Coins = 12;
        Manager().GameOver();
        ASSERT_EQ(Time::TimeScale(), 0.0f);
        Manager().JackPot();
        EXPECT_TRUE(Manager().jackpotPanel->ActiveSelf());
        EXPECT_EQ(Manager().startCoins->text, "12");
        Seconds(6.5);  // frames of 1/60 s in real time, game time stopped
        EXPECT_EQ(Manager().Coins, 12) << "still turning at 6.5 s";
        // Brings the total to 7.2 s, past the stop at about 6.8 s; the check at 6.5 s came just
        // before it.
        Seconds(0.7);
        const int m = Manager().JackpotMultiplier();
        ASSERT_GE(m, 2);
        ASSERT_LE(m, 9);
        EXPECT_GE(Manager().JackpotWait(), 1.0f);
        EXPECT_EQ(Manager().Coins, 12 * m);
        EXPECT_EQ(Manager().allCoins->text, std::to_string(12 * m));
        EXPECT_EQ(Manager().allCoins->color, kYellow);
        EXPECT_EQ(Manager().startCoins->text, "12");
        EXPECT_EQ(Manager().multiplyBy->text, std::to_string(m));
        if (m == 3) {
            EXPECT_EQ(Manager().allCoins->text, "36");
            sawThree = true;
        }
    }
    EXPECT_TRUE(sawThree);
}

// The back key never loses a run's pay: it ends a run, then leaves as Exit does, paying once.
TEST_F(SkateManagerFixture, TheBackKeyEndsTheRunThenLeavesPayingOnce) {
    // The three presses come with no frame between them: the first ends the run unpaid, the second
    // pays and leaves, and the third adds nothing, so happiness goes from 20 to 30 and not 40.
    Started();
    store->SetFloat("happy", 20.0f);
    Manager().Coins = 3;
    BackKey* back = Manager().Object().GetComponent<BackKey>();
    ASSERT_TRUE(back);
    back->onBack();
    EXPECT_TRUE(Manager().Over());
    EXPECT_TRUE(Manager().Scoreboard->ActiveSelf());
    EXPECT_FALSE(store->HasKey("money"));
    back->onBack();
    back->onBack();
    Frame();
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    EXPECT_EQ(store->GetFloat("money"), 3.0f);
    EXPECT_EQ(store->GetFloat("happy"), 30.0f);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// A loaded scene holds time at 0 until the start, so leaving from the hint has to set it running
// again or home would open frozen.
TEST_F(SkateManagerFixture, TheBackKeyBeforeStartGoesHomeWithTimeRunningAndNothingPaid) {
    Load();
    Manager().Object().GetComponent<BackKey>()->onBack();
    Frame();
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(store->HasKey("happy"));
}

// The climber's arcade manager: no scene carries it, so a small one of its own: its texts, a
// board, and a turtle with a box.
struct JumpUpManagerFixture : ::testing::Test {
    // A member only so that its initialiser runs first: members are built in order of declaration,
    // so static state is reset before the store and engine exist. The engine, declared after the
    // store, is also destroyed before it.
    bool reset = SkateScene::Reset();
    std::unique_ptr<SaveStore> store = SaveStore::InMemory();
    Engine engine;
    RuntimeSystems systems = InstallRuntime(engine);
    JumpUp::Manager* m = nullptr;
    BoxCollider* box = nullptr;

    JumpUpManagerFixture() {
        SaveStore::SetCurrent(store.get());
        engine.RegisterScene(0, "Home", [](Engine&) {});
        // Runs again on every load of scene 3, so after a restart `m` and `box` point at the new
        // scene's objects and not at the removed ones.
        engine.RegisterScene(3, "JumpUpArcade", [this](Engine& e) {
            PhysicsWorld::Of(e);
            SceneObject& canvas = ui::MakeCanvas(e, "Canvas");
            auto text = [&](const char* name) { return ui::MakeText(canvas, name, {0, 0}, {100, 100}, "").GetComponent<Text>(); };
            SceneObject& board = ui::MakeRect(canvas, "Board", {0, 0}, {100, 100});
            board.SetActive(false);
            SceneObject& turtle = e.CreateObject("Turtle");
            box = turtle.AddComponent<BoxCollider>(Vector2{1.0f, 1.0f});
            m = e.CreateObject("Manager").AddComponent<JumpUp::Manager>();
            m->turtle = &turtle;
            // Index 0 is the text shown during the run, which UpdateFields writes; index 1 is the
            // final one, which GameOver writes.
            m->Score = {text("Score"), text("FinalScore")};
            m->ClaimedCoins = {text("Coins"), text("FinalCoins")};
            m->Scoreboard = &board;
            // Also the save key of the best score, which the height test reads back.
            m->higscoreBoardName = "JumpUpArcade";
        });
        engine.LoadScene(3);
        engine.Frame(1.0 / 60.0);
    }
    ~JumpUpManagerFixture() {
        SaveStore::SetCurrent(nullptr);
        StaticState::ResetAll();
    }
};

// Only the texts are cut to one decimal: 12.34 shows as 12.3 in both places and is saved whole.
TEST_F(JumpUpManagerFixture, ShowsHeightsToOneDecimal) {
    EXPECT_EQ(JumpUp::Manager::Instance.Get(), m);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait) << "the climber's manager leaves the screen as it is";
    m->StartGame();
    m->score = 12.34f;
    m->Coins = 2;
    m->UpdateFields();
    EXPECT_EQ(m->Score[0]->text, "12.3");
    EXPECT_EQ(m->ClaimedCoins[0]->text, "2");
    m->GameOver();
    EXPECT_EQ(m->Score[1]->text, "12.3");
    EXPECT_EQ(store->GetFloat("JumpUpArcade"), 12.34f);
}

TEST_F(JumpUpManagerFixture, GameOverStopsTimeAndTheTurtleTouchesNothingButStays) {
    m->StartGame();
    m->GameOver();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(box->Enabled());
    EXPECT_TRUE(engine.Find("Turtle")) << "not removed";
}

// Unlike the runner's restart, which leaves time running, this one comes back with time at 0. The
// last StartGame is called on the new manager, which the scene builder has put in `m`.
TEST_F(JumpUpManagerFixture, RestartKeepsTimeStoppedUntilTheNextStart) {
    m->StartGame();
    m->Coins = 5;
    m->GameOver();
    m->Restart();
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.ActiveSceneIndex(), 3);
    EXPECT_EQ(store->GetFloat("money"), 5.0f);
    EXPECT_EQ(store->GetFloat("happy"), 10.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    m->StartGame();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
