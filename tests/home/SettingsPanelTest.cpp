// The gear's panel over the real home scene: it opens and closes, its sound switch and the mute
// button are one setting, and nothing under it can be pressed while it is up.
#include "HomeFixture.h"

#include "home/SettingsPanel.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace {

struct SettingsPanelTest : HomeFixture {
    void SetUp() override {
        Save(60, 60, 500, 1);
        Start();
        shade = Descendant(*engine.Find("SettingsCanvas"), "SettingsShade");
        ASSERT_NE(shade, nullptr);
    }
    std::string SoundLabel() const {
        return Descendant(*shade, "SoundToggle")->FindChild("Text")->GetComponent<Text>()->text;
    }
    SpritePtr MuteIcon() const { return engine.Find("MuteButton")->GetComponent<Image>()->sprite; }
    SceneObject* shade = nullptr;
};

TEST_F(SettingsPanelTest, TheGearOpensItAndTheCloseControlPutsItAway) {
    EXPECT_FALSE(shade->ActiveInHierarchy());
    Click("SettingsButton");
    EXPECT_TRUE(shade->ActiveInHierarchy());
    EXPECT_EQ(Descendant(*shade, "VersionText")->GetComponent<Text>()->text, std::string("Version ") + TP_VERSION);
    Click("SettingsClose");
    EXPECT_FALSE(shade->ActiveInHierarchy());
}

TEST_F(SettingsPanelTest, TheSoundSwitchAndTheMuteButtonAreOneSetting) {
    ASSERT_FALSE(AudioSystem::Paused());
    Click("SettingsButton");
    EXPECT_EQ(SoundLabel(), "Sound: on");
    Click("SoundToggle");
    EXPECT_TRUE(AudioSystem::Paused());
    EXPECT_EQ(SoundLabel(), "Sound: off");
    EXPECT_EQ(MuteIcon(), Resources::LoadSpriteOrPlaceholder("UI/soundOff")) << "the mute button shows it at once";

    Click("SettingsClose");
    Click("MuteButton");
    EXPECT_FALSE(AudioSystem::Paused());
    Click("SettingsButton");
    EXPECT_EQ(SoundLabel(), "Sound: on") << "the panel follows the mute button";
}

TEST_F(SettingsPanelTest, NoTapOrKeyReachesTheRoomUnderThePanel) {
    Hold(pet::ItemCategory::fruit, 1, 2);
    Click("SettingsButton");
    const Vector2 p = Camera::Main()->WorldToScreenPoint(kShell).XY();
    systems.input->QueuePointerDown(p);
    systems.input->QueuePointerUp(p);
    Step(2);
    EXPECT_EQ(Count("fruit1"), 2);
    EXPECT_TRUE(shade->ActiveInHierarchy());
    for (Key key : {Key::Return, Key::Right}) {
        systems.input->QueueKey(key);
        Step();
    }
    EXPECT_EQ(Count("fruit1"), 2) << "Return under the panel";
    EXPECT_EQ(rooms->roomID, 0) << "an arrow key under the panel";
}

}  // namespace
