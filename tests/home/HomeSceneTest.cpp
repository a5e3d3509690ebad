/*
 * Runs the home scene on an in-memory save, a null renderer and a fixed clock, and checks what its
 * first screen shows and does. A test first seeds the save or plugs in a hook, then loads scene 0
 * and runs a frame, then drives buttons or pet::Stats and reads the objects back by name. The
 * hooks, the mute, the language and the shared catalogue live outside the engine, so the fixture
 * resets static state at both ends and several tests also put back what they changed.
 */
#include "home/HomeScene.h"
#include "pet/CatalogueManager.h"
#include "pet/Stats.h"
#include "pet/Timer.h"
#include "pet/UIController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/resources/Strings.h"
#include "platform/core/StaticState.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct HomeSceneTest : ::testing::Test {
    HomeSceneTest() {
        // Static state is cleared before the store, clock and asset root are set, so a test starts
        // from these values and not from an earlier test's. The members are already built when
        // this body runs, so store.get() is valid here.
        StaticState::ResetAll();
        SaveStore::SetCurrent(store.get());
        Clock::Set(*DateTime::ParseIso("2024-01-01T10:00:00"));
        Resources::SetRoot(TP_ASSETS_DIR);
        InstallRuntime(engine, &renderer);
        engine.RegisterScene(0, "Home", BuildHomeScene);
    }
    // The reset runs in the destructor body, before the members go, so the store and the engine
    // still exist while static state is cleared.
    ~HomeSceneTest() override { StaticState::ResetAll(); }

    // A missing object gives a marker such as "<no PanelLvl>", so a failed comparison names the
    // object.
    std::string TextOf(const char* name) {
        SceneObject* o = engine.Find(name);
        return o ? o->GetComponent<Text>()->text : "<no " + std::string(name) + ">";
    }
    // The bar must be in the scene with a child named Fill. The result is a fraction, 0.5 for a
    // half-full bar.
    float FillOf(const char* path) {
        SceneObject* bar = engine.Find(path)->FindChild("Fill");
        return bar->GetComponent<Image>()->FillAmount();
    }

    // Members are destroyed in reverse order: the engine goes first, while the renderer it was
    // given a pointer to and the store are still there.
    std::unique_ptr<SaveStore> store = SaveStore::InMemory();
    NullRenderer renderer;
    Engine engine;
};

// The store is left empty, so these values are the defaults of a new game.
TEST_F(HomeSceneTest, AFirstLaunchShowsHalfFullBarsLevelOneAndAHundredCoins) {
    engine.LoadScene(0);
    engine.RunFrames(2, 1.0 / 60);
    EXPECT_EQ(TextOf("MoneyText"), "100");
    EXPECT_EQ(TextOf("TurtleLvl"), "1");
    EXPECT_EQ(TextOf("CoinsForAdd"), "250");
    for (const char* need : {"Hunger", "Health", "Happy", "Energy"}) EXPECT_FLOAT_EQ(FillOf(need), 0.5f) << need;
    // Find passes over inactive objects, so null here means closed. The unlock test below relies
    // on the same when SetActive opens and closes its panel.
    EXPECT_EQ(engine.Find("LvlPanel"), nullptr);  // closed until the badge is pressed
    EXPECT_EQ(engine.Find("LvlUpPanel"), nullptr);
}

TEST_F(HomeSceneTest, TheLevelBadgeOpensTheLevelPanel) {
    store->SetFloat("money", 40);
    store->SetInt("lvl", 6);
    store->SetFloat("experience", 25);
    // The saved time equals the fixed clock's present, so no time away lies between the save and
    // the load.
    store->SetString("sysString", std::to_string(Clock::Now().ToBinary()));
    engine.LoadScene(0);
    engine.Frame(1.0 / 60);
    engine.Find("LvlButton")->GetComponent<Button>()->Click();
    ASSERT_NE(engine.Find("LvlPanel"), nullptr);
    EXPECT_EQ(TextOf("PanelLvl"), "6");
    EXPECT_FLOAT_EQ(engine.Find("ExperienceFill")->GetComponent<Image>()->FillAmount(), 0.25f);
    // The bar's numbers, and what the level-up to 7 pays (7 x 15), in either language.
    EXPECT_EQ(TextOf("ExperienceText"), "Experience 25 / 100");
    EXPECT_EQ(TextOf("NextLevelText"), "The next level pays 105 coins");
    // No frame runs between the switch and the checks: the open panel's texts must change with the
    // language itself.
    Strings::SetLanguage("pl");
    EXPECT_EQ(TextOf("ExperienceText"), "Doświadczenie 25 / 100");
    EXPECT_EQ(TextOf("NextLevelText"), "Następny poziom da 105 monet");
    Strings::SetLanguage("en");
    engine.Find("LvlPanel")->FindChild("Close")->GetComponent<Button>()->Click();
    EXPECT_EQ(engine.Find("LvlPanel"), nullptr);
}

TEST_F(HomeSceneTest, TheLevelPanelNeverRoundsExperienceUpToTheNextLevel) {
    store->SetFloat("money", 40);
    store->SetInt("lvl", 1);
    // Rounded, 99.6 would read "100 / 100" while the level is still 1; the text has to cut it to
    // 99. The bonus for level 2 is 2 x 15 = 30.
    store->SetFloat("experience", 99.6f);
    store->SetString("sysString", std::to_string(Clock::Now().ToBinary()));
    engine.LoadScene(0);
    engine.Frame(1.0 / 60);
    engine.Find("LvlButton")->GetComponent<Button>()->Click();
    EXPECT_EQ(TextOf("ExperienceText"), "Experience 99 / 100");
    EXPECT_EQ(TextOf("NextLevelText"), "The next level pays 30 coins");
}

TEST_F(HomeSceneTest, ALevelUpShowsTheBonusAndPaysIt) {
    engine.LoadScene(0);
    engine.Frame(1.0 / 60);
    // The last argument is experience. From zero, 100 reaches level 2, which pays 2 x 15 = 30, so
    // 100 coins become 130.
    pet::Stats::Instance()->UpdateStats(0, 0, 0, 0, 100);
    EXPECT_EQ(TextOf("TurtleLvl"), "2");
    EXPECT_EQ(pet::Stats::money, 130.0f);
    // The level text and the money are right at once, while the money text is read after another
    // frame.
    engine.Frame(1.0 / 60);
    EXPECT_EQ(TextOf("MoneyText"), "130");
    EXPECT_EQ(TextOf("CoinsForAdd"), "500");
    EXPECT_NE(engine.Find("LvlUpParticle(Clone)"), nullptr);
}

TEST_F(HomeSceneTest, ALevelUpStartsThePluggedInUnlockOnThePanel) {
    std::vector<std::string> seen;
    pet::UIController::SetUnlockRoutine([&seen](SceneObject* panel, Image* newItem) -> Routine {
        seen.push_back(panel ? panel->name : "no panel");
        seen.push_back(newItem ? newItem->Object().name : "no image");
        panel->SetActive(true);
        // After this wait the body may touch its parameters but not seen: parameters live in the
        // coroutine, captures in the lambda, which the test unplugs while the routine is
        // suspended.
        co_await Wait(0.5f);
        panel->SetActive(false);
    });
    engine.LoadScene(0);
    engine.Frame(1.0 / 60);
    pet::Stats::Instance()->UpdateStats(0, 0, 0, 0, 120);
    pet::UIController::SetUnlockRoutine(nullptr);
    // No frame has run since UpdateStats, so the routine must have started inside that call and
    // gone as far as its wait.
    EXPECT_EQ(seen, (std::vector<std::string>{"LvlUpPanel", "NewItemImage"}));
    EXPECT_NE(engine.Find("LvlUpPanel"), nullptr);
    EXPECT_EQ(TextOf("BonusMoney"), "30");
    // 40 frames at 1/60 are about 0.67 seconds, past the routine's half-second wait.
    engine.RunFrames(40, 1.0 / 60);
    EXPECT_EQ(engine.Find("LvlUpPanel"), nullptr);  // the routine ran on to its end
}

TEST_F(HomeSceneTest, TheMuteButtonShowsTheMuteThatOutlivesTheScene) {
    auto icon = [this] { return engine.Find("MuteButton")->GetComponent<Image>()->sprite->Name(); };
    engine.LoadScene(0);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(icon(), "soundOn");
    engine.Find("MuteButton")->GetComponent<Button>()->Click();
    EXPECT_TRUE(AudioSystem::Paused());
    EXPECT_EQ(icon(), "soundOff");
    // Back home from a minigame, still muted: the button must not claim the sound is on.
    engine.LoadScene(0);
    engine.Frame(1.0 / 60);
    const std::string reloaded = icon();
    engine.Find("MuteButton")->GetComponent<Button>()->Click();
    const bool pausedAfterSecondClick = AudioSystem::Paused();
    const std::string afterSecondClick = icon();
    // The pause outlives the scene, so it is lifted before the gathered values are compared.
    AudioSystem::SetPaused(false);
    EXPECT_EQ(reloaded, "soundOff");
    EXPECT_FALSE(pausedAfterSecondClick);
    EXPECT_EQ(afterSecondClick, "soundOn");
}

TEST_F(HomeSceneTest, TheRestOfTheHomeScenePlugsIntoTheFirstScreen) {
    HomeFirstScreen handed;
    SetHomeContentBuilder([&handed](Engine& e, const HomeFirstScreen& screen) {
        handed = screen;
        e.CreateObject("Fridge");
    });
    engine.LoadScene(0);
    engine.Frame(1.0 / 60);
    // The builder holds a reference to the local handed, so it is unplugged before that goes out
    // of scope.
    SetHomeContentBuilder(nullptr);
    EXPECT_EQ(handed.stats, pet::Stats::Instance());
    EXPECT_EQ(handed.hud, pet::UIController::Instance());
    EXPECT_EQ(handed.canvas, engine.Find("Canvas"));
    EXPECT_NE(handed.audio, nullptr);
    EXPECT_NE(engine.Find("Fridge"), nullptr);
}

TEST_F(HomeSceneTest, ABrokenCatalogueStopsTheGameWithTheRecordNamed) {
    const std::filesystem::path root = testsupport::ScratchDir("tp-broken-catalogue");
    std::filesystem::create_directories(root);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scene reads it. Its one record sits at position 0 but claims ID 1, and the two must agree.
    std::ofstream(root / "catalogue.json") << R"({"items": {"fruit": [{"ID": 1}]}, "wears": []})";
    Resources::SetRoot(root);
    // Drops a catalogue loaded earlier; with one still shared, the broken file might not be read.
    pet::CatalogueManager::SetShared(std::nullopt);
    LogCapture log;
    engine.LoadScene(0);
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(pet::Stats::Instance(), nullptr);
    // Stops the test unless there is exactly one error, so the index below is valid.
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Error)[0],
              "The catalogue is broken, the game cannot start: catalogue.json: fruit[0]: ID is 1, but the record "
              "sits at position 0");
    std::filesystem::remove_all(root);
    Resources::SetRoot(TP_ASSETS_DIR);
    EXPECT_TRUE(pet::CatalogueManager::LoadShared(TP_ASSETS_DIR));  // later tests get the real one back
}

}  // namespace
