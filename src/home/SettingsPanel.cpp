#include "home/SettingsPanel.h"

#include "foundation/Settings.h"
#include "pet/Account.h"
#include "platform/audio/AudioSystem.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Strings.h"

namespace home {

std::string SettingsPanel::SoundKey() { return engine::AudioSystem::Paused() ? "settings.sound.off" : "settings.sound.on"; }

std::string SettingsPanel::MusicKey() { return foundation::Settings::MusicOn() ? "settings.music.on" : "settings.music.off"; }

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

void SettingsPanel::ToggleMusic() {
    if (auto* settings = Object().GetComponent<foundation::Settings>()) settings->SetMusic(!foundation::Settings::MusicOn());
    Refresh();
}

void SettingsPanel::ChooseLanguage(const std::string& setting) {
    foundation::Settings::SetLanguage(setting);
    Refresh();
}

void SettingsPanel::ChooseTextSize(const std::string& size) {
    foundation::Settings::SetTextSize(size);
    Refresh();
}

void SettingsPanel::AskSignOut() {
    if (!pet::Account::IsSignedIn()) return;
    if (engine::SceneObject* c = signOutConfirm.Get()) c->SetActive(true);
}

void SettingsPanel::SignOut() {
    CancelSignOut();
    if (pet::Account::IsSignedIn()) pet::Account::Current()->SignOut();
    Refresh();
}

void SettingsPanel::CancelSignOut() {
    if (engine::SceneObject* c = signOutConfirm.Get()) c->SetActive(false);
}

void SettingsPanel::Refresh() {
    if (engine::Text* label = soundLabel.Get()) label->SetKey(SoundKey());
    if (engine::Text* label = musicLabel.Get()) label->SetKey(MusicKey());
    if (engine::Image* icon = muteIcon.Get()) icon->sprite = engine::Resources::LoadSpriteOrPlaceholder(MuteSprite());
    // The language's name is itself a text of the language shown, so it is looked up anew.
    if (engine::Text* label = systemLabel.Get())
        label->SetKey("settings.language.system", {engine::Tr("settings.languageName." + foundation::Settings::SystemLanguage())});
    Mark(languages, foundation::Settings::Language());
    Mark(textSizes, foundation::Settings::TextSize());
    if (engine::SceneObject* b = signOutButton.Get()) b->SetActive(pet::Account::IsSignedIn());
}

void SettingsPanel::Mark(const std::vector<Choice>& row, const std::string& chosen) {
    for (const Choice& c : row)
        if (engine::Image* image = c.button.Get()) image->sprite = c.value == chosen ? chosenSprite : otherSprite;
}

}  // namespace home
