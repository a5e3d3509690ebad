// The minigames' ads as the game builds them: the jackpot by a watched ad, or at once when no ad
// can be shown, and the interstitial at game over once the grace time is over.
#include "foundation/SceneAds.h"
#include "minigames/jumpup/JumpUpScene.h"
#include "foundation/AdAllowance.h"
#include "foundation/SaveKeys.h"
#include "minigames/runs/MinigamesManager.h"
#include "minigames/skate/Manager.h"
#include "platform/core/Clock.h"
#include "platform/render/Screen.h"
#include "platform/runtime/BackKey.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "pet/Timer.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "support/HouseAdsScope.h"

#include "MinigameScenes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

struct RunAds : ::testing::Test {
    static bool Reset() {
        StaticState::ResetAll();
        Resources::SetRoot(TP_ASSETS_DIR);
        return true;
    }
    // Members are built in declaration order, so this initialiser clears the static state and sets
    // the asset root before the store, the ads scope and the engine below exist. Placed lower, it
    // would reset state those members may already have set.
    bool reset = Reset();
    std::unique_ptr<SaveStore> store = SaveStore::InMemory();
    HouseAdsScope houseAds;
    NullRenderer renderer;
    Engine engine;
    MinigamesManager* manager = nullptr;

    RunAds() {
        SaveStore::SetCurrent(store.get());
        Random::Seed(3);
        InstallRuntime(engine, &renderer);
        RegisterMinigameScenes(engine);
    }
    ~RunAds() override {
        SaveStore::SetCurrent(nullptr);
        StaticState::ResetAll();
    }
    void Start(int scene = 3) {
        engine.LoadScene(scene);
        engine.Frame(0.0);
        Step(3);
        manager = MinigamesManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    // The next run, as Restart loads it.
    void NextRun() {
        manager->Restart();
        Step(3);
        manager = MinigamesManager::Instance();
    }
    void Step(int frames = 1) { engine.RunFrames(frames, 0.02); }
    void RunSeconds(double s) { Step(static_cast<int>(s / 0.02 + 0.5)); }
    foundation::SceneAds* Ads() const { return foundation::SceneAds::Instance(); }
    bool JackpotShown() const { return manager->jackpotPanel->ActiveSelf(); }
    bool AdMarkShown() const {
        for (const SceneObject* child : engine.Find("JackpotButton")->Children())
            if (child->name == "AdIcon") return child->ActiveSelf();
        ADD_FAILURE() << "the jackpot button has no ad mark";
        return false;
    }
};

TEST_F(RunAds, TheJackpotStartsFromAWatchedAdOncePerRunAndPaysNoCoinsOfItsOwn) {
    Start();
    // A starting sum other than zero makes the multiplier visible in the final check: a multiplier
    // of 3 would have to leave 21.
    manager->money = 7;
    manager->GameOver();
    Step(2);
    ASSERT_TRUE(Ads()->RewardedReady());
    UiSystem::ClickByName(engine, "JackpotButton");
    Step();
    ASSERT_TRUE(houseAds.Showing());
    EXPECT_FALSE(JackpotShown()) << "the wheel waits for the reward";
    houseAds.Watch(engine);
    Step(2);
    EXPECT_TRUE(JackpotShown());
    RunSeconds(8.0);
    EXPECT_EQ(manager->money, 7 * manager->JackpotMultiplier());
    EXPECT_FALSE(store->HasKey("money")) << "the run pays when the player leaves, not the ad";
    EXPECT_FALSE(engine.Find("JackpotButton")->GetComponent<Button>()->interactable) << "one jackpot a run";
}

// Every minigame with the run manager, with an ad ready and with the ads off: the jackpot button
// is the ad's offer while one can be shown and a plain button while none can, once per run.
TEST_F(RunAds, TheJackpotButtonWorksWithOrWithoutAnAdInEveryManagedMinigame) {
    const int scenes[] = {2, 3, 5, 6, 7};
    for (const int scene : scenes)
        for (const bool adsOff : {false, true}) {
            SCOPED_TRACE("scene " + std::to_string(scene) + (adsOff ? ", ads off" : ", an ad ready"));
            HouseAdSettings settings = HouseAdsScope::Quick();
            settings.off = adsOff;
            houseAds.service->SetSettings(settings);
            pet::Timer::timeToInterestialAd = 120.0f;
            Start(scene);
            manager->money = 7;
            manager->GameOver();
            Step(2);
            ASSERT_EQ(Ads()->RewardedReady(), !adsOff);
            EXPECT_EQ(AdMarkShown(), !adsOff) << "the ad's mark only while a press shows an ad";

            UiSystem::ClickByName(engine, "JackpotButton");
            Step();
            EXPECT_EQ(houseAds.Showing(), !adsOff);
            if (!adsOff) {
                EXPECT_FALSE(JackpotShown()) << "the wheel waits for the reward";
                houseAds.Watch(engine);
            }
            Step();
            EXPECT_TRUE(JackpotShown());
            RunSeconds(8.0);
            const int multiplier = manager->JackpotMultiplier();
            EXPECT_GE(multiplier, 2);
            EXPECT_LE(multiplier, 9);
            EXPECT_EQ(manager->money, 7 * multiplier);

            UiSystem::ClickByName(engine, "JackpotButton");
            RunSeconds(8.0);
            EXPECT_FALSE(houseAds.Showing());
            EXPECT_EQ(manager->money, 7 * multiplier) << "one jackpot a run";
            EXPECT_FALSE(engine.Find("JackpotButton")->GetComponent<Button>()->interactable);
        }
}

TEST_F(RunAds, NoInterstitialInTheGraceTimeThenOneAtEveryGameOverWhenLoaded) {
    Start();
    Step(2);
    pet::Timer::timeToInterestialAd = 1.0f;
    manager->GameOver();
    Step(2);
    EXPECT_FALSE(houseAds.Showing());

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        pet::Timer::timeToInterestialAd = 0.0f;  // the first minutes, or the minutes since the last, over
        NextRun();
        manager->GameOver();
        Step();
        ASSERT_TRUE(houseAds.Showing());
        EXPECT_EQ(houseAds.service->Current()->kind, Ad::Kind::Interstitial);
        houseAds.WaitOutCountdown(engine);
        houseAds.Close(engine);
        EXPECT_FALSE(houseAds.Showing());
    }

    // With the network gone, the ad already loaded still shows; after it none loads, and the
    // next game over shows nothing.
    pet::Timer::timeToInterestialAd = 0.0f;
    NextRun();
    HouseAdSettings off = HouseAdsScope::Quick();
    off.off = true;
    houseAds.service->SetSettings(off);
    manager->GameOver();
    Step();
    ASSERT_TRUE(houseAds.Showing());
    houseAds.WaitOutCountdown(engine);
    houseAds.Close(engine);
    Step(2);
    pet::Timer::timeToInterestialAd = 0.0f;
    NextRun();
    manager->GameOver();
    Step();
    EXPECT_FALSE(houseAds.Showing());
}

// Runs in a row, each ended as the player did: an interstitial never in the first minutes, at
// most one every three minutes of play, and never for a run the back key ended.
TEST_F(RunAds, InterstitialsKeepToTheGraceTimeTheirGapAndTheBackKey) {
    struct Run {
        const char* what;
        std::optional<float> countdown;  // set before the run: the minutes of play gone by
        bool back;                       // ended by the back key rather than by losing
        bool shown;
    };
    const Run runs[] = {
        {"in the first two minutes", 1.0f, false, false},
        {"the first two minutes over", 0.0f, false, true},
        {"the next run at once", std::nullopt, false, false},
        {"a little under three minutes on", 0.5f, false, false},
        {"three minutes on, left by the back key", 0.0f, true, false},
        {"the next run, which the player lost", std::nullopt, false, true},
    };
    Start();
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        NextRun();
        if (run.countdown) pet::Timer::timeToInterestialAd = *run.countdown;
        manager->StartGame();
        Step();
        if (run.back) {
            // What the program's back key calls: the newest claim, here the run's own.
            manager->Object().GetComponent<BackKey>()->onBack();
            Step();
            ASSERT_TRUE(manager->Over()) << "the back key ended the run";
        } else {
            manager->GameOver();
        }
        Step();
        EXPECT_EQ(houseAds.Showing(), run.shown);
        if (!houseAds.Showing()) continue;
        EXPECT_EQ(houseAds.service->Current()->kind, Ad::Kind::Interstitial);
        EXPECT_FLOAT_EQ(pet::Timer::timeToInterestialAd, foundation::AdAllowance::kInterstitialGap);
        houseAds.WaitOutCountdown(engine);
        houseAds.Close(engine);
    }
}

// The jackpot's ads count like the others': five a day; after them the button is a plain one
// that turns the wheel at once, so the jackpot itself is never refused. The next day by the
// game's clock offers the ad again.
TEST_F(RunAds, FiveJackpotAdsADayThenTheWheelTurnsWithoutOne) {
    struct Run {
        const char* what;
        const char* now;
        int runs;
        bool ad;
    };
    const Run days[] = {
        {"the first five of the day", "2024-01-01T10:00:00", 5, true},
        {"the sixth", "2024-01-01T23:59:00", 1, false},
        {"the next day", "2024-01-02T00:00:30", 1, true},
    };
    Clock::Set(*DateTime::ParseIso(days[0].now));
    Start();
    for (const Run& day : days) {
        SCOPED_TRACE(day.what);
        Clock::Set(*DateTime::ParseIso(day.now));
        for (int i = 0; i < day.runs; ++i) {
            NextRun();
            pet::Timer::timeToInterestialAd = 120.0f;
            manager->money = 7;
            manager->GameOver();
            Step(2);
            ASSERT_TRUE(Ads()->RewardedReady());
            EXPECT_EQ(AdMarkShown(), day.ad);
            UiSystem::ClickByName(engine, "JackpotButton");
            Step();
            ASSERT_EQ(houseAds.Showing(), day.ad);
            if (day.ad) houseAds.Watch(engine);
            Step();
            EXPECT_TRUE(JackpotShown());
            RunSeconds(8.0);
            EXPECT_EQ(manager->money, 7 * manager->JackpotMultiplier());
        }
    }
    EXPECT_EQ(store->GetInt(foundation::SaveKeys::kAdsJackpot), 1) << "the next day's count starts again";
    Clock::UseSystemTime();
}

// The skate runner's jackpot pays as the other five do: a press shows an ad while one is ready
// and the watched ad turns the wheel; with none to show the wheel turns at once. Once per run.
TEST_F(RunAds, TheSkateRunnersJackpotIsTheAdsOfferLikeTheOthers) {
    for (const bool adsOff : {false, true}) {
        SCOPED_TRACE(adsOff ? "ads off" : "an ad ready");
        HouseAdSettings settings = HouseAdsScope::Quick();
        settings.off = adsOff;
        houseAds.service->SetSettings(settings);
        engine.LoadScene(4);
        engine.Frame(0.0);
        Step(3);
        // The runner asks for a sideways screen, which the runtime turns the window to.
        ASSERT_EQ(Screen::Orientation(), ScreenOrientation::Landscape);
        Screen::SetSize(1920, 1080);
        Skate::Manager* skate = Skate::Manager::Instance.Get();
        ASSERT_NE(skate, nullptr);
        skate->StartGame();
        Step();
        skate->Coins = 7;
        skate->GameOver();
        Step(2);
        ASSERT_NE(Ads(), nullptr) << "the runner has its ads";
        ASSERT_EQ(Ads()->RewardedReady(), !adsOff);
        EXPECT_EQ(AdMarkShown(), !adsOff);
        UiSystem::ClickByName(engine, "JackpotButton");
        Step();
        ASSERT_EQ(houseAds.Showing(), !adsOff);
        if (!adsOff) {
            EXPECT_FALSE(skate->jackpotPanel->ActiveSelf()) << "the wheel waits for the reward";
            // The upright card on the sideways screen: its close is on the screen.
            houseAds.WaitOutCountdown(engine);
            const SceneObject* card = engine.Find("AdCard");
            const SceneObject* close = engine.Find("AdClose");
            ASSERT_TRUE(card && close);
            const Vector2 size = card->GetComponent<Canvas>()->Size();
            const RectF at = close->GetComponent<UiRect>()->CanvasRect();
            EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.XMax() <= size.x && at.YMax() <= size.y)
                << at.x << "," << at.y << " " << at.w << "x" << at.h << " on " << size.x << "x" << size.y;
            houseAds.Watch(engine);
        }
        Step();
        EXPECT_TRUE(skate->jackpotPanel->ActiveSelf());
        EXPECT_EQ(engine.Find("JackpotButton"), nullptr) << "one jackpot a run: the button is gone";
        RunSeconds(8.0);
        const int multiplier = skate->JackpotMultiplier();
        EXPECT_GE(multiplier, 2);
        EXPECT_LE(multiplier, 9);
        EXPECT_EQ(skate->Coins, 7 * multiplier);
        EXPECT_FALSE(houseAds.Showing()) << "no interstitial in the runner";
    }
    Screen::SetSize(1080, 1920);
    Screen::SetOrientation(ScreenOrientation::Portrait);
}

}  // namespace
