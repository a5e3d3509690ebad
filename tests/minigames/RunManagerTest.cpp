/*
 * Drives a minigame run from scene start to game over, jackpot, ranking and leaving, and checks
 * the texts, saved values, uploaded scores and scene changes that result. The fixture registers a
 * home scene and a run scene; loading the run scene builds a manager with its texts, buttons and
 * panels, and the tests then set its score or money and call it directly. Saved values go through
 * an in-memory store installed as the current one, and signed-in cases install a recording account
 * before the scene loads. Several effects, such as scene changes and object removal, are checked
 * after a further frame, so the place of each Frame call matters.
 */
#include "foundation/SceneAds.h"
#include "minigames/runs/Manager.h"
#include "minigames/runs/MinigamesManager.h"
#include "minigames/runs/RunButtons.h"
#include "minigames/runs/RunRecorder.h"
#include "pet/Timer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/runtime/BackKey.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/UiBuild.h"

#include "support/RecordingAccount.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct RunFixture : ::testing::Test {
    static bool Reset() {
        StaticState::ResetAll();
        return true;
    }
    // Members initialise in declaration order, so this dummy flag runs the reset before the store
    // and the engine are constructed. Moved below them, it would clear static state that they may
    // already have set up.
    bool reset = Reset();
    std::unique_ptr<SaveStore> store = SaveStore::InMemory();
    Engine engine;
    MinigamesManager* manager = nullptr;
    SceneObject* turtle = nullptr;
    std::vector<Text*> texts;
    Button* ranking[2] = {nullptr, nullptr};

    RunFixture() { SaveStore::SetCurrent(store.get()); }
    // This body runs before the members are destroyed, so the engine is torn down with no current
    // store and with static state already reset.
    ~RunFixture() override {
        SaveStore::SetCurrent(nullptr);
        StaticState::ResetAll();
    }

    // The scene a minigame would have: build index 3, with home at 0.
    void Start() {
        engine.RegisterScene(0, "Home", [](Engine&) {});
        engine.RegisterScene(3, "Run", [this](Engine& e) { Build(e); });
        // The tests use `manager` right after Start, so the load needs its frame: by the end of it
        // Build has run and the manager has read its name and texts. Calling Start again in one
        // test loads the scene anew and points `manager` at the new object.
        engine.LoadScene(3);
        Frame();
    }
    void Build(Engine& e) {
        SceneObject& canvas = ui::MakeCanvas(e, "Canvas");
        auto text = [&](const char* name, const char* value) {
            return ui::MakeText(canvas, name, {0, 0}, {100, 100}, value).GetComponent<Text>();
        };
        SceneObject& m = e.CreateObject("Manager");
        // The component is added first and its fields are filled in afterwards, so it can't use
        // them while it is being added; they must all be set by the time Build returns.
        manager = m.AddComponent<MinigamesManager>();
        manager->gameName = "JumpUp";
        // The indices carry meaning in the tests: scoreText[0] is the live score and [1] the final
        // one; moneyText[0] is the live count, [1] the coins before the jackpot and [2] the coins
        // after it.
        manager->scoreText = {text("Live", "0"), text("Final", "")};
        manager->moneyText = {text("Coins", "0"), text("Before", ""), text("After", "")};
        // The placeholder is a text the manager wouldn't write itself, so finding it later proves
        // that the field was left alone.
        manager->highscore = text("Best", "designed");
        manager->multiplyText = text("Multiply", "");
        for (int i = 0; i < 2; ++i) {
            SceneObject& b = ui::MakeButton(canvas, "Ranking" + std::to_string(i), {0, 0}, {100, 100}, "Rankings");
            ranking[i] = b.GetComponent<Button>();
            manager->globalRankingButton.push_back(ranking[i]);
        }
        SceneObject& over = ui::MakeRect(canvas, "Over", {0, 0}, {10, 10});
        // The panels start hidden, so a later ActiveSelf() of true can come only from the call
        // under test.
        over.SetActive(false);
        manager->gameOverPanel = &over;
        SceneObject& jackpot = ui::MakeRect(canvas, "Jackpot", {0, 0}, {10, 10});
        jackpot.SetActive(false);
        manager->jackpotPanel = &jackpot;
        SceneObject& grid = ui::MakeRect(canvas, "Grid", {0, 0}, {10, 10});
        manager->gridTransform = &grid;
        // Each ranking row is built by this callback. Rows() reads the first Text beneath a row,
        // so the label must stay the first one if more texts are added.
        manager->listTemplate = {"Row", [](SceneObject& row) {
                                     row.AddComponent<UiRect>();
                                     ui::MakeText(row, "Label", {0, 0}, {10, 10}, "");
                                 }};
        turtle = &e.CreateObject("Turtle");
        manager->turtle = turtle;
    }
    void Frame() { engine.Frame(1.0 / 60.0); }
    std::string Shown(const Ref<Text>& t) const { return t.Get() ? t->text : "<none>"; }
    // Returns the labels in child order. Removed rows stay among the children until the frame
    // ends, so they are skipped here; this lets a test look at the list straight after a reload,
    // without running a frame.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (SceneObject* row : manager->gridTransform->Children())
            if (!row->IsRemoved()) out.push_back(row->GetComponentInChildren<Text>(true)->text);
        return out;
    }
};

TEST_F(RunFixture, StartShowsTheStoredBestScoreOrKeepsTheDesignedText) {
    Start();
    EXPECT_EQ(Shown(manager->highscore), "designed");
    EXPECT_EQ(Screen::TargetFrameRate(), 60);

    // The fraction shows that the text is rounded and not cut: 119.6 becomes 120, where truncation
    // would give 119.
    store->SetFloat("JumpUp", 119.6f);
    engine.LoadScene(3);
    Frame();
    EXPECT_EQ(Shown(manager->highscore), "Highscore: 120");
}

TEST_F(RunFixture, SignedOutRankingButtonsAskToLogIn) {
    Start();
    for (Button* b : ranking) {
        EXPECT_FALSE(b->interactable);
        EXPECT_EQ(b->Object().GetComponentInChildren<Text>()->text, "Log in to see rankings");
    }
}

TEST_F(RunFixture, BestScoreIsReplacedOnlyByAStrictlyHigherScore) {
    // `expectKey` is separate from `expectBest` because a missing key also reads as 0. A first run
    // of zero must leave no key at all, which GetFloat alone couldn't tell from a stored 0.
    struct Case {
        const char* what;
        bool stored;
        float best;
        float score;
        bool expectKey;
        float expectBest;
    };
    const Case cases[] = {
        {"equal to the best", true, 120.0f, 120.0f, true, 120.0f},
        {"one above the best", true, 120.0f, 121.0f, true, 121.0f},
        {"below the best", true, 120.0f, 50.0f, true, 120.0f},
        {"first run, zero", false, 0.0f, 0.0f, false, 0.0f},
        {"first run, positive", false, 0.0f, 7.5f, true, 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The assignment destroys the previous store while it is still the current one, so the new
        // store has to be installed before anything reads or writes a save. A new store per case
        // also keeps one case's best score out of the next.
        store = SaveStore::InMemory();
        SaveStore::SetCurrent(store.get());
        if (c.stored) store->SetFloat("JumpUp", c.best);
        Start();
        manager->score = c.score;
        manager->GameOver();
        EXPECT_EQ(store->HasKey("JumpUp"), c.expectKey);
        EXPECT_FLOAT_EQ(store->GetFloat("JumpUp"), c.expectBest);
    }
}

TEST_F(RunFixture, GameOverShowsThePanelAndRemovesTheTurtle) {
    Start();
    manager->StartGame();
    manager->score = 42.4f;
    manager->GameOver();
    EXPECT_FALSE(manager->gameStarted);
    EXPECT_TRUE(manager->gameOverPanel->ActiveSelf());
    EXPECT_EQ(Shown(manager->scoreText[1]), "Score: 42");
    EXPECT_EQ(Shown(manager->scoreText[0]), "0");  // live texts only change through UpdateFields
    manager->GameOver();  // a second call in the same frame is harmless
    // The turtle's removal takes effect with the frame, after which the manager's reference to it
    // tests false.
    Frame();
    EXPECT_FALSE(manager->turtle);
}

TEST_F(RunFixture, StartGameRunsGameTimeAndUpdateFieldsWritesBothTexts) {
    Start();
    // Stopping time first makes the later check mean something: StartGame itself has to bring the
    // scale back to 1.
    Time::SetTimeScale(0.0f);
    manager->StartGame();
    EXPECT_TRUE(manager->gameStarted);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // A half rounds up here: 12.5 is shown as 13, where rounding to the even number would show 12.
    manager->score = 12.5f;
    manager->money = 4;
    manager->UpdateFields();
    EXPECT_EQ(Shown(manager->scoreText[0]), "13");
    EXPECT_EQ(Shown(manager->moneyText[0]), "4");
}

TEST_F(RunFixture, SignedInScoresGoToTheBoardOnlyAboveTheLastEntry) {
    struct Case {
        const char* entry;
        float score;
        bool sent;
    };
    // The comparison is strict, so 50 against an entry of 50 stays home and 50.5 goes up. An entry
    // that isn't a number doesn't block a score. The store is shared by the cases, so by the last
    // one the local best is 50.5 and yet 3 is sent: the board's entry decides, not the best on
    // this device.
    const Case cases[] = {{"50", 50.0f, false}, {"50", 50.5f, true}, {"", 0.0f, false}, {"", 3.0f, true}, {"junk", 3.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " vs " + std::to_string(c.score));
        RecordingAccount cloud;
        cloud.entry = c.entry;
        // The account must be in place before Start, because the ranking buttons are enabled or
        // disabled while the scene starts.
        pet::Account::Install(&cloud);
        Start();
        EXPECT_TRUE(ranking[0]->interactable);
        manager->score = c.score;
        manager->GameOver();
        EXPECT_EQ(cloud.runResults.size(), c.sent ? 1u : 0u);
        // `cloud` lives for one pass of the loop, so it is uninstalled before it goes out of
        // scope.
        pet::Account::Install(nullptr);
    }
}

// A signed-in new best goes up as the run's proof, and the panel says it is being checked; a run
// that does not beat the entry sends nothing and the panel tells the best as ever.
TEST_F(RunFixture, ASignedInNewBestIsSentAsItsProofAndShownAsBeingChecked) {
    struct Case {
        const char* entry;
        float score;
        bool sent;
    };
    // The order of the cases matters. The first stores 60 as the local best, and the second,
    // scoring 40, expects to see that same 60.
    for (const Case c : {Case{"50", 60.0f, true}, Case{"50", 40.0f, false}}) {
        SCOPED_TRACE(c.score);
        RecordingAccount cloud;
        cloud.entry = c.entry;
        pet::Account::Install(&cloud);
        engine.RegisterScene(0, "Home", [](Engine&) {});
        // Start() isn't used here because recording has to begin before the scene is built, and
        // because the summary needs a text that Build doesn't make.
        engine.RegisterScene(3, "Run", [this](Engine& e) {
            RunRecorder::Begin(3);
            Build(e);
            SceneObject& panel = ui::MakeCanvas(e, "Panel");
            manager->summary.best = ui::MakeText(panel, "BestLine", {0, 0}, {100, 100}, "").GetComponent<Text>();
        });
        engine.LoadScene(3);
        Frame();
        manager->StartGame();
        Frame();
        manager->score = c.score;
        manager->money = 3;
        manager->GameOver();
        ASSERT_EQ(cloud.runResults.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            // With exceptions turned off, a parse failure gives a discarded value, which is not an
            // object; the assertion below then stops the test before any field is read.
            const nlohmann::json proof = nlohmann::json::parse(cloud.runResults[0].proof, nullptr, false);
            ASSERT_TRUE(proof.is_object()) << cloud.runResults[0].proof;
            EXPECT_EQ(proof["board"], "JumpUp");
            EXPECT_EQ(proof["scene"], 3);
            EXPECT_EQ(proof["score"].get<float>(), c.score);
            EXPECT_EQ(proof["coins"], 3);
            EXPECT_EQ(proof["frames"], 2) << "the build's frame and the next, after which the run ended";
            EXPECT_EQ(Shown(manager->summary.best), "Highscore: 60 (being checked)");
        } else {
            EXPECT_EQ(Shown(manager->summary.best), "Highscore: 60") << "the first case's best, kept on this device";
        }
        pet::Account::Install(nullptr);
    }
}

// An ad manager that only counts what it is asked to show.
struct CountingAds : foundation::SceneAds {
    int interstitials = 0;
    void ShowRewardedAdd() override {}
    void ShowInterestial() override { ++interstitials; }
    bool RewardedReady() const override { return false; }
};

// The interstitial waits for the countdown; and a run ends once, however many of its ends arrive
// in one frame (two hits in one physics step, a hit and the time running out).
TEST_F(RunFixture, InterstitialOnlyOnceTheCountdownHasRunOutAndOneEndPerRun) {
    RecordingAccount cloud;
    pet::Account::Install(&cloud);
    struct Case {
        float countdown;
        int interstitials;
    };
    // An ad is due once the countdown is at zero: 0.1 s left shows none, 0 shows one. The count
    // must stay at one although GameOver is called twice.
    for (const Case c : {Case{0.1f, 0}, Case{0.0f, 1}}) {
        SCOPED_TRACE(c.countdown);
        Start();
        auto* ads = engine.CreateObject("AdMobManager").AddComponent<CountingAds>();
        Frame();
        // The account outlives both cases, so its results are emptied to let each case expect
        // exactly one score.
        cloud.runResults.clear();
        // Set as late as possible: no frame passes between this line and GameOver, so the run ends
        // with exactly this countdown.
        pet::Timer::timeToInterestialAd = c.countdown;
        manager->StartGame();
        manager->score = 5.0f;
        manager->GameOver();
        // The second end carries a higher score on purpose. If it were accepted, 9 would appear in
        // the upload, in the store or on the panel, where all three must still say 5.
        manager->score = 9.0f;
        manager->GameOver();
        EXPECT_EQ(ads->interstitials, c.interstitials);
        EXPECT_EQ(cloud.Scores(), (std::vector<float>{5.0f}));
        EXPECT_FLOAT_EQ(store->GetFloat("JumpUp"), 5.0f);
        EXPECT_EQ(Shown(manager->scoreText[1]), "Score: 5");
    }
    pet::Account::Install(nullptr);
}

// The multiplier drawn by the n-th of a seeded run of draws from 2 to 9.
int NthDraw(std::uint64_t seed, int n) {
    // Seeding on each call makes the result depend on the arguments alone. The upper bound of
    // Range is exclusive, so Range(2, 10) gives 2 to 9.
    Random::Seed(seed);
    int d = 0;
    for (int i = 0; i < n; ++i) d = Random::Range(2, 10);
    return d;
}

// A seed whose 26th draw is `value` while the 25th and 27th are not: a jackpot that applied any
// other draw than the 26th would show it.
std::uint64_t SeedWithDraw26(int value) {
    // The search leaves the generator wherever the last try ended, so a caller has to seed again
    // before using the result, as TurnJackpot does.
    for (std::uint64_t s = 1; s < 100000; ++s)
        if (NthDraw(s, 26) == value && NthDraw(s, 25) != value && NthDraw(s, 27) != value) return s;
    ADD_FAILURE() << "no seed found";
    return 0;
}

struct JackpotRun {
    std::vector<std::string> shown;  // the multiplier text, frame by frame
    double seconds = 0.0;
};

// Starts one jackpot and runs frames until it has paid out. Seeding comes directly before JackPot,
// so the wheel's first draw is the first of the seed. The end is recognised by moneyText[2]
// changing colour, so a jackpot that didn't recolour that text would run to the frame limit.
JackpotRun TurnJackpot(RunFixture& f, int coins, std::uint64_t seed) {
    f.manager->money = coins;
    Random::Seed(seed);
    f.manager->JackPot();
    JackpotRun run;
    // JackPot waits for the end of the frame before it does anything visible, so this is still the
    // resting colour.
    const Color white = f.manager->moneyText[2]->color;
    // The limit of 2000 frames is about 33 s, far beyond the 6.8 s of a full wheel; it keeps a
    // wheel that never stops from hanging the test.
    for (int i = 0; i < 2000 && f.manager->moneyText[2]->color == white; ++i) {
        f.Frame();
        run.seconds += 1.0 / 60.0;
        run.shown.push_back(f.manager->multiplyText->text);
    }
    return run;
}

TEST_F(RunFixture, JackpotDrawsTwentySixMultipliersAndAppliesTheLast) {
    Start();
    // Game time stands still, as after some minigames' game over: the wheel must still stop.
    Time::SetTimeScale(0.0f);
    // With the 26th draw fixed at 9, 5 coins must become 45. The neighbouring draws differ from 9,
    // so stopping one draw early or late gives another sum.
    const std::uint64_t seed = SeedWithDraw26(9);
    JackpotRun run = TurnJackpot(*this, 5, seed);
    EXPECT_EQ(manager->money, 45);
    EXPECT_EQ(Shown(manager->moneyText[2]), "45");
    EXPECT_EQ(manager->moneyText[2]->color, (Color{1.0f, 0.92156863f, 0.015686275f, 1.0f}));
    EXPECT_EQ(Shown(manager->moneyText[1]), "5");
    EXPECT_TRUE(manager->jackpotPanel->ActiveSelf());
    EXPECT_EQ(manager->JackpotMultiplier(), 9);
    EXPECT_NEAR(manager->JackpotWait(), 1.1447543f, 1e-6f);
    // Pauses add up to 6.8 s; each waits at least one frame.
    EXPECT_GE(run.seconds, 6.8);
    // A pause can overrun by up to one frame, so 26 pauses and one frame for the start may add
    // 27/60 = 0.45 s. With 0.05 s of slack the limit is 7.3 s.
    EXPECT_LT(run.seconds, 6.8 + 27.0 / 60.0 + 0.05);
    // The text is recorded after every frame, the first included, so a multiplier must already be
    // showing when the first frame ends. The length is asserted first because s[0] is read next.
    for (const std::string& s : run.shown) {
        ASSERT_EQ(s.size(), 1u) << s;
        EXPECT_GE(s[0], '2');
        EXPECT_LE(s[0], '9');
    }
}

TEST_F(RunFixture, TwoJackpotsStartedTogetherEachTurnTheirFullWheel) {
    Start();
    // Starting from a single coin makes the final amount equal to the product of the two
    // multipliers.
    manager->money = 1;
    Random::Seed(3);
    manager->JackPot();
    manager->JackPot();
    double seconds = 0.0;
    // Neither wheel may stop before its own 26 pauses of 6.8 s are over.
    while (seconds < 6.7) {
        Frame();
        seconds += 1.0 / 60.0;
        ASSERT_EQ(manager->money, 1) << "a wheel stopped after " << seconds << " s";
    }
    // Two more seconds bring the total to about 8.7 s, past the longest time that either wheel can
    // take.
    for (int i = 0; i < 120; ++i) Frame();
    // Both applied their own last draw: a product of two multipliers from 2 to 9.
    EXPECT_GE(manager->money, 4);
    EXPECT_LE(manager->money, 81);
    // The range alone would let through sums that no two wheels can give. 63 passes as 7 times 9,
    // while 22 fails because its only split with a factor in range is 2 times 11.
    bool twoFactors = false;
    for (int a = 2; a <= 9; ++a)
        if (manager->money % a == 0 && manager->money / a >= 2 && manager->money / a <= 9) twoFactors = true;
    EXPECT_TRUE(twoFactors) << manager->money;
}

TEST_F(RunFixture, JackpotOnZeroCoinsLeavesZero) {
    Start();
    // The helper returns on the colour change or at its frame limit, so the text check below is
    // what shows that a zero result is written out too.
    TurnJackpot(*this, 0, 7);
    EXPECT_EQ(manager->money, 0);
    EXPECT_EQ(Shown(manager->moneyText[2]), "0");
}

TEST_F(RunFixture, JackpotShowsItsStartBeforeTheFirstDraw) {
    Start();
    manager->money = 3;
    manager->JackPot();
    EXPECT_FALSE(manager->jackpotPanel->ActiveSelf());  // it waits for the end of the frame
    Frame();
    EXPECT_TRUE(manager->jackpotPanel->ActiveSelf());
    EXPECT_EQ(Shown(manager->moneyText[1]), "3");
}

TEST_F(RunFixture, RankingListsTheBestFirstWithTwoDigitScores) {
    RecordingAccount cloud;
    // The board is handed over worst first, so the expected rows prove that the list is turned
    // round. Scores are padded to at least two digits: 5 becomes 05, and 120 stays as it is.
    cloud.board = {{"A", 5.0}, {"C", 40.0}, {"B", 120.0}};
    pet::Account::Install(&cloud);
    Start();
    LogCapture log;
    manager->LoadGlobalRanking();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"B: 120", "C: 40", "A: 05"}));
    // The log keeps the order of the board and grows by one entry per line, while the rows on
    // screen run the other way.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"A: 05|", "A: 05|C: 40|", "A: 05|C: 40|B: 120|"}));

    // Reopening replaces the rows within the same frame, never adds to them.
    cloud.board = {{"D", 12.6}};
    manager->LoadGlobalRanking();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"D: 13"}));
    // ChildCount includes rows already marked as removed, so it can be checked only after a frame
    // has dropped them.
    Frame();
    EXPECT_EQ(manager->gridTransform->ChildCount(), 1);

    cloud.board.clear();
    manager->LoadGlobalRanking();
    Frame();
    EXPECT_EQ(manager->gridTransform->ChildCount(), 0);
}

// The panels' buttons as every minigame binds them: one jackpot a run, either ranking button
// opening the board and Close hiding it, Exit leaving.
TEST_F(RunFixture, RunButtonsTurnOneJackpotOpenAndCloseTheRankingAndExit) {
    RecordingAccount cloud;
    cloud.board = {{"A", 5.0}};
    pet::Account::Install(&cloud);
    Start();
    // These controls are made once the scene is running and belong to it, so they are used only
    // until Exit loads home.
    SceneObject& canvas = ui::MakeCanvas(engine, "Panels");
    auto button = [&canvas](const char* name) { return ui::MakeButton(canvas, name, {0, 0}, {10, 10}, name).GetComponent<Button>(); };
    Button* jackpot = button("Jackpot");
    Button* close = button("Close");
    Button* exit = button("Exit");
    SceneObject& board = ui::MakeRect(canvas, "Board", {0, 0}, {10, 10});
    board.SetActive(false);
    RunButtons{.jackpot = jackpot, .openRanking = {ranking[0], ranking[1]}, .closeRanking = close, .rankingPanel = &board, .exit = exit}
        .Bind(*manager);

    manager->money = 3;
    jackpot->Click();
    EXPECT_FALSE(jackpot->interactable) << "a second turn of the wheel would multiply again";
    Frame();
    EXPECT_TRUE(manager->jackpotPanel->ActiveSelf());

    // The second button loads the same board again; a single row each time shows that reopening
    // replaces the list.
    for (Button* open : ranking) {
        open->Click();
        EXPECT_TRUE(board.ActiveSelf());
        EXPECT_EQ(Rows(), (std::vector<std::string>{"A: 05"}));
        close->Click();
        EXPECT_FALSE(board.ActiveSelf());
    }

    exit->Click();
    Frame();
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    pet::Account::Install(nullptr);
}

TEST_F(RunFixture, ExitPaysTheCoinsAndTenHappinessThenGoesHome) {
    Start();
    store->SetFloat("money", 100.0f);
    store->SetFloat("happy", 95.0f);
    manager->money = 0;
    Time::SetTimeScale(0.0f);
    manager->Exit();
    // The pay is in the store as soon as Exit returns; the change of scene comes with the next
    // frame.
    EXPECT_FLOAT_EQ(store->GetFloat("money"), 100.0f);
    EXPECT_FLOAT_EQ(store->GetFloat("happy"), 105.0f);  // no cap here; home clamps on load
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Frame();
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
}

TEST_F(RunFixture, RestartPaysAndReloadsWithAFreshManager) {
    RecordingAccount cloud;
    pet::Account::Install(&cloud);
    Start();
    store->SetFloat("money", 10.0f);
    manager->money = 7;
    Time::SetTimeScale(0.0f);
    manager->Restart();
    EXPECT_FLOAT_EQ(store->GetFloat("money"), 17.0f);
    // No happiness was stored beforehand, so the run's 10 is added to zero.
    EXPECT_FLOAT_EQ(store->GetFloat("happy"), 10.0f);
    // The account is sent the new total, 10 + 7 = 17, not the 7 coins earned.
    EXPECT_EQ(cloud.moneyWrites, (std::vector<float>{17.0f}));
    // Unlike Exit, Restart leaves the time scale as it found it; in a run, StartGame sets it back
    // to 1.
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Frame();
    EXPECT_EQ(engine.ActiveSceneIndex(), 3);
    EXPECT_NE(MinigamesManager::Instance(), nullptr);
    // Build stores the new object in `manager` during the reload, so this compares the global
    // instance with the rebuilt scene's manager, whose money starts again at 0.
    EXPECT_EQ(MinigamesManager::Instance(), manager);
    EXPECT_EQ(manager->money, 0);
}

// Back (the program runs the scene's BackKey for Escape), Exit and Restart, pressed in one frame,
// in every state of a run: the pay lands once, and only where the player left on purpose.
TEST_F(RunFixture, BackEndsARunThenLeavesAsExitAndNoMixOfPressesPaysTwice) {
    struct Case {
        const char* what;
        bool started;     // StartGame before the presses
        bool over;        // GameOver before the presses
        const char* presses;  // B back, E exit, R restart, | the next frame, ~ a second
        bool paid;
        int scene;        // after the last press's frame
        bool panel;       // the game-over panel showing (when still in the scene)
    };
    const Case cases[] = {
        {"back before the run starts goes home unpaid", false, false, "B", false, 0, false},
        {"back during a run ends it and stays", true, false, "B", false, 3, true},
        {"back, then back on the panel", true, false, "B|B", true, 0, false},
        {"back on the panel, once it has been up a second", true, true, "~B", true, 0, false},
        {"back the moment the run ended by itself lands on the panel", true, true, "B", false, 3, true},
        {"exit twice", true, true, "EE", true, 0, false},
        {"exit and back together", true, true, "EB", true, 0, false},
        {"exit, then restart", true, true, "ER", true, 0, false},
        {"restart, then back", true, true, "RB", true, 3, false},
        {"restart twice", true, true, "RR", true, 3, false},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a newly built manager, but the store is shared, so money and happiness
        // are set again below. One payment gives 107 and 60; a double one would give 114 and 70.
        engine.LoadScene(3);
        Frame();
        ASSERT_EQ(engine.ActiveSceneIndex(), 3);
        store->SetFloat("money", 100.0f);
        store->SetFloat("happy", 50.0f);
        if (c.started) manager->StartGame();
        manager->money = 7;
        if (c.over) manager->GameOver();
        // The reference is taken before the presses because leaving the scene removes the panel;
        // it then tests false, which the check after the loop allows for.
        Ref<SceneObject> panel = manager->gameOverPanel;
        for (const char* p = c.presses; *p; ++p) {
            if (*p == '|') {
                Frame();
                continue;
            }
            if (*p == '~') {
                for (int i = 0; i < 60; ++i) Frame();
                continue;
            }
            if (*p == 'E') manager->Exit();
            if (*p == 'R') manager->Restart();
            if (*p == 'B') {
                // Looked up at each press, so that the handler used is the one in the scene at
                // that moment.
                BackKey* back = engine.FindObjectOfType<BackKey>();
                ASSERT_NE(back, nullptr) << "the run claims the back key";
                back->onBack();
            }
        }
        // Read before the last frame, which may unload the scene and the panel with it.
        const bool panelShown = panel && panel->ActiveSelf();
        Frame();
        EXPECT_FLOAT_EQ(store->GetFloat("money"), c.paid ? 107.0f : 100.0f);
        EXPECT_FLOAT_EQ(store->GetFloat("happy"), c.paid ? 60.0f : 50.0f);
        EXPECT_EQ(engine.ActiveSceneIndex(), c.scene);
        // A restart also ends in scene 3, but its panel belongs to a rebuilt scene, so the old one
        // is compared only where the run was neither paid nor left.
        if (c.scene == 3 && !c.paid) {
            EXPECT_EQ(panelShown, c.panel);
        }
    }
}

TEST_F(RunFixture, TheOtherNameIsTheSameManager) {
    // Nothing but the name is set, so this also takes a manager through its first frame without
    // texts, buttons or panels.
    engine.RegisterScene(3, "Run", [](Engine& e) { e.CreateObject("M").AddComponent<Manager>()->gameName = "Tiles"; });
    engine.LoadScene(3);
    Frame();
    ASSERT_NE(MinigamesManager::Instance(), nullptr);
    EXPECT_EQ(MinigamesManager::Instance()->gameName, "Tiles");
}

}  // namespace
