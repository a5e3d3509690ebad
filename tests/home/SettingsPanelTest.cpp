// The gear's panel over the real home scene: it opens and closes, its sound switch and the mute
// button are one setting, the language applies at once and is kept, and nothing under it can be
// pressed while it is up.
#include "HomeFixture.h"

#include "home/SettingsPanel.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/resources/Strings.h"

#include <cstdlib>
#include <optional>

using namespace engine;

namespace {

// The platform's preferred locale for as long as it lives (SDL reads it from LANG).
class ScopedLang {
public:
    explicit ScopedLang(const char* lang) {
        // The old value is copied before setenv runs, because the pointer getenv returns may not
        // outlive a change to the environment.
        if (const char* old = std::getenv("LANG")) saved_ = old;
        ::setenv("LANG", lang, 1);
    }
    // Puts the old value back, or removes LANG if there was none, so later tests find the
    // environment as it was.
    ~ScopedLang() { saved_ ? ::setenv("LANG", saved_->c_str(), 1) : ::unsetenv("LANG"); }
    // A copy would restore LANG a second time, at a moment of its own, so copying is ruled out.
    ScopedLang(const ScopedLang&) = delete;
    ScopedLang& operator=(const ScopedLang&) = delete;

private:
    // Without a value LANG was not set at all, which is not the same as being set to an empty
    // string.
    std::optional<std::string> saved_;
};

// SetUp loads the home scene and finds the panel's root, the shade, which starts out closed. The
// helpers look names up under that root, open or not, and tests press the controls with Click.
struct SettingsPanelTest : HomeFixture {
    void SetUp() override {
        Save(60, 60, 500, 1);
        Start();
        shade = Descendant(*engine.Find("SettingsCanvas"), "SettingsShade");
        // A fatal failure in SetUp makes the test framework skip the test body, so tests can use
        // shade without checking it.
        ASSERT_NE(shade, nullptr);
    }
    void TearDown() override {
        // Language and text scale are shared by the whole process, so both are put back for the
        // tests that follow.
        Strings::SetLanguage("en");
        Text::SetScale(1.0f);
    }
    std::string Label(const std::string& button) const {
        return Descendant(*shade, button)->FindChild("Text")->GetComponent<Text>()->text;
    }
    // Reads the text on the named object itself, while Label reads the one on a button's child
    // called "Text".
    std::string Shown(const std::string& name) const { return Descendant(*shade, name)->GetComponent<Text>()->text; }
    std::string SoundLabel() const { return Label("SoundToggle"); }
    // Which buttons of a row show as the chosen one.
    std::vector<std::string> Marked(std::vector<const char*> row = {"LanguageSystem", "LanguageEn", "LanguagePl"}) const {
        // A chosen button is told by its green sprite. The result keeps the order of the row and
        // holds each green one, so comparing it with a single name also proves that the others are
        // not marked.
        std::vector<std::string> names;
        for (const char* name : row)
            if (Descendant(*shade, name)->GetComponent<Image>()->sprite == Resources::LoadSpriteOrPlaceholder("UI/buttonGreen"))
                names.push_back(name);
        return names;
    }
    SpritePtr MuteIcon() const { return engine.Find("MuteButton")->GetComponent<Image>()->sprite; }
    SceneObject* shade = nullptr;
};

TEST_F(SettingsPanelTest, TheGearOpensItAndTheCloseControlPutsItAway) {
    EXPECT_FALSE(shade->ActiveInHierarchy());
    Click("SettingsButton");
    EXPECT_TRUE(shade->ActiveInHierarchy());
    // Built from TP_VERSION, so a new version number needs no change here.
    EXPECT_EQ(Shown("VersionText"), std::string("Version ") + TP_VERSION);
    Click("SettingsClose");
    EXPECT_FALSE(shade->ActiveInHierarchy());
}

TEST_F(SettingsPanelTest, TheSoundSwitchAndTheMuteButtonAreOneSetting) {
    // The clicks below flip the setting, so their expected results hold only if the sound is on at
    // the start.
    ASSERT_FALSE(AudioSystem::Paused());
    Click("SettingsButton");
    EXPECT_EQ(SoundLabel(), "Sound: on");
    Click("SoundToggle");
    EXPECT_TRUE(AudioSystem::Paused());
    EXPECT_EQ(SoundLabel(), "Sound: off");
    EXPECT_EQ(MuteIcon(), Resources::LoadSpriteOrPlaceholder("UI/soundOff")) << "the mute button shows it at once";

    Click("SettingsClose");
    // The panel switched the sound off, and one press of the mute button brings it back. A mute
    // button with a state of its own would not have known that there was something to undo.
    Click("MuteButton");
    EXPECT_FALSE(AudioSystem::Paused());
    Click("SettingsButton");
    EXPECT_EQ(SoundLabel(), "Sound: on") << "the panel follows the mute button";
}

// Each choice rewrites the panel (and every keyed text) at once, is marked as chosen, and goes
// into the save for the next launch; "system" names what it comes to on this device.
TEST_F(SettingsPanelTest, ALanguageChosenAppliesAtOnceAndIsKept) {
    // The save keeps the choice and not its outcome: "system" stays "system", whichever language
    // it leads to. The system button names the device's language in the words of the chosen one,
    // so Polish on an English device reads "Systemowy (angielski)". A German device has no table
    // here and comes to English.
    struct Case {
        const char* lang;     // the platform's preferred locale
        const char* button;
        const char* setting;  // kept in the save
        const char* language;
        const char* title;
        const char* sound;
        const char* system;   // the "system" button's label
    } cases[] = {
        {"pl_PL.UTF-8", "LanguageEn", "en", "en", "Settings", "Sound: on", "System (Polish)"},
        {"pl_PL.UTF-8", "LanguagePl", "pl", "pl", "Ustawienia", "Dźwięk: włączony", "Systemowy (polski)"},
        {"pl_PL.UTF-8", "LanguageSystem", "system", "pl", "Ustawienia", "Dźwięk: włączony", "Systemowy (polski)"},
        {"en_GB.UTF-8", "LanguagePl", "pl", "pl", "Ustawienia", "Dźwięk: włączony", "Systemowy (angielski)"},
        {"en_GB.UTF-8", "LanguageSystem", "system", "en", "Settings", "Sound: on", "System (English)"},
        {"de_DE.UTF-8", "LanguageSystem", "system", "en", "Settings", "Sound: on", "System (English)"},
    };
    Click("SettingsButton");
    for (const Case& c : cases) {
        // The locale changes while the panel stays open, so each click has to look it up afresh.
        // The old LANG returns at the end of each pass.
        ScopedLang lang(c.lang);
        Click(c.button);
        EXPECT_EQ(store->GetString("language"), c.setting) << c.lang << " " << c.button;
        EXPECT_EQ(Strings::Language(), c.language) << c.lang << " " << c.button;
        EXPECT_EQ(Shown("SettingsTitle"), c.title) << c.lang << " " << c.button;
        EXPECT_EQ(SoundLabel(), c.sound) << c.lang << " " << c.button;
        EXPECT_EQ(Label("LanguageSystem"), c.system) << c.lang << " " << c.button;
        EXPECT_EQ(Marked(), std::vector<std::string>{c.button}) << c.lang;
    }
}

// With no key the game acts as if "system" were chosen and marks that button, but the key is
// written only when a choice is made.
TEST_F(SettingsPanelTest, AFreshGameFollowsTheSystemAndMarksIt) {
    EXPECT_FALSE(store->HasKey("language"));
    Click("SettingsButton");
    EXPECT_EQ(Marked(), std::vector<std::string>{"LanguageSystem"});
    Click("SettingsClose");
    EXPECT_FALSE(store->HasKey("language")) << "looking at the panel chooses nothing";
}

TEST_F(SettingsPanelTest, LargeTextAppliesAtOnceAndIsKept) {
    const std::vector<const char*> row = {"TextSizeNormal", "TextSizeLarge"};
    Text& title = *Descendant(*shade, "SettingsTitle")->GetComponent<Text>();
    Click("SettingsButton");
    EXPECT_EQ(Marked(row), std::vector<std::string>{"TextSizeNormal"});
    // LaidOut gives the size actually drawn and fontSize the text's own. They are equal at normal
    // size; large text raises only the first, so going back to normal loses nothing.
    EXPECT_EQ(title.LaidOut().fontSize, title.fontSize);

    Click("TextSizeLarge");
    EXPECT_EQ(store->GetString("textSize"), "large");
    EXPECT_EQ(Marked(row), std::vector<std::string>{"TextSizeLarge"});
    EXPECT_GT(title.LaidOut().fontSize, title.fontSize) << "the panel's own texts grow at once";
    // This text lies outside the panel, so the new size has to reach texts across the scene.
    Text& money = *engine.Find("MoneyText")->GetComponent<Text>();
    EXPECT_GT(money.LaidOut().fontSize, money.fontSize) << "and so does every other";

    Click("TextSizeNormal");
    EXPECT_EQ(store->GetString("textSize"), "normal");
    EXPECT_EQ(Marked(row), std::vector<std::string>{"TextSizeNormal"});
    EXPECT_EQ(title.LaidOut().fontSize, title.fontSize);
}

// The home tune loops from the start; its switch stops and restarts it and is kept. The mute
// silences it with every sound (the engine's pause) without switching it off.
TEST_F(SettingsPanelTest, TheMusicSwitchStopsAndStartsTheTuneAndIsKept) {
    AudioSource& tune = *engine.Find("Music")->GetComponent<AudioSource>();
    ASSERT_TRUE(tune.clip);
    EXPECT_TRUE(tune.loop);
    EXPECT_TRUE(tune.IsPlaying());
    // One second longer than the clip, so a tune that played just once would have ended by now.
    RunSeconds(tune.clip->Length() + 1);
    EXPECT_TRUE(tune.IsPlaying()) << "it loops";

    Click("SettingsButton");
    EXPECT_EQ(Label("MusicToggle"), "Music: on");
    Click("MusicToggle");
    EXPECT_FALSE(tune.IsPlaying());
    // The default given is the opposite of the value expected, here and in the checks for 1 below,
    // so a key that was never written fails the test.
    EXPECT_EQ(store->GetInt("music", 1), 0);
    EXPECT_EQ(Label("MusicToggle"), "Music: off");
    EXPECT_FALSE(AudioSystem::Paused()) << "the sounds stay on";

    Click("MusicToggle");
    EXPECT_TRUE(tune.IsPlaying());
    EXPECT_EQ(store->GetInt("music", 0), 1);
    // Muting pauses the audio system as a whole; the music's own switch, its label and its saved
    // value stay on.
    Click("SoundToggle");
    EXPECT_TRUE(AudioSystem::Paused());
    EXPECT_EQ(Label("MusicToggle"), "Music: on");
    EXPECT_EQ(store->GetInt("music", 0), 1);
}

// The key has to be in the save before the base SetUp, because that loads the scene, which decides
// then whether the tune starts.
struct MusicOffTest : SettingsPanelTest {
    void SetUp() override {
        store->SetInt("music", 0);
        SettingsPanelTest::SetUp();
    }
};

TEST_F(MusicOffTest, ASceneStartsSilentWhenTheMusicWasSwitchedOff) {
    AudioSource& tune = *engine.Find("Music")->GetComponent<AudioSource>();
    // A few frames give a tune that starts late the chance to show itself.
    Step(3);
    EXPECT_FALSE(tune.IsPlaying());
    Click("SettingsButton");
    EXPECT_EQ(Label("MusicToggle"), "Music: off");
    // The tune is silent but still in place, so the switch can start it without loading the scene
    // again.
    Click("MusicToggle");
    EXPECT_TRUE(tune.IsPlaying());
}

TEST_F(SettingsPanelTest, NoTapOrKeyReachesTheRoomUnderThePanel) {
    // Two of fruit 1 in hand: if a tap or key got through and used one, the count would drop below
    // 2.
    Hold(pet::ItemCategory::fruit, 1, 2);
    Click("SettingsButton");
    const Vector2 p = Camera::Main()->WorldToScreenPoint(kShell).XY();
    // The tap goes in as real pointer events at the screen position of a point in the room, so it
    // passes through the same input path as a player's and meets the panel on the way.
    systems.input->QueuePointerDown(p);
    systems.input->QueuePointerUp(p);
    Step(2);
    EXPECT_EQ(Count("fruit1"), 2);
    // A tap on the panel's surroundings is swallowed and does not close the panel either.
    EXPECT_TRUE(shade->ActiveInHierarchy());
    // Each key gets a frame of its own. Room 0 is the one the scene started in, so a step to the
    // right would show as another number.
    for (Key key : {Key::Return, Key::Right}) {
        systems.input->QueueKey(key);
        Step();
    }
    EXPECT_EQ(Count("fruit1"), 2) << "Return under the panel";
    EXPECT_EQ(rooms->roomID, 0) << "an arrow key under the panel";
}

}  // namespace
