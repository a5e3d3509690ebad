#include "home/SettingsPanel.h"

#include "foundation/Settings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/resources/Resources.h"

namespace home {

std::string SettingsPanel::SoundLabel() { return engine::AudioSystem::Paused() ? "Sound: off" : "Sound: on"; }

const char* SettingsPanel::MuteSprite() { return engine::AudioSystem::Paused() ? "UI/soundOff" : "UI/soundOn"; }

void SettingsPanel::Open() {
    Refresh();  // the mute button may have changed the sound since the panel was last shown
    if (engine::SceneObject* p = panel.Get()) p->SetActive(true);
}

void SettingsPanel::Close() {
    if (engine::SceneObject* p = panel.Get()) p->SetActive(false);
}

void SettingsPanel::ToggleSound() {
    if (auto* settings = Object().GetComponent<foundation::Settings>()) settings->ToggleMute();
    Refresh();
}

void SettingsPanel::Refresh() {
    if (engine::Text* label = soundLabel.Get()) label->text = SoundLabel();
    if (engine::Image* icon = muteIcon.Get()) icon->sprite = engine::Resources::LoadSpriteOrPlaceholder(MuteSprite());
}

}  // namespace home
