/*
 * Keeps the player's choices in the save and passes them on to the sound, text and language
 * systems. Getters read the save on each call and hold no copy. The setters for music, language
 * and text size store first, then apply; the mute runs the other way, as ToggleMute changes only
 * the audio system and KeepMute does the storing.
 */
#include "foundation/Settings.h"

#include "foundation/SaveKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/resources/Strings.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Text.h"

namespace foundation {

namespace {

constexpr const char* kSystem = "system";
constexpr const char* kLarge = "large";

}  // namespace

void Settings::OnStart() {
    engine::AudioSource* m = music.Get();
    if (!m) return;
    const bool on = MusicOn();
    engine::Log(on ? "Music: on" : "Music: off");
    if (on) m->Play();
}

// An absent key reads as 1, so a new save starts with music on.
bool Settings::MusicOn() { return engine::SaveStore::Current().GetInt(SaveKeys::kMusic, 1) != 0; }

void Settings::SetMusic(bool on) {
    engine::SaveStore::Current().SetInt(SaveKeys::kMusic, on ? 1 : 0);
    // The choice is already stored by now, so it holds even in a scene without a tune.
    engine::AudioSource* m = music.Get();
    if (!m) return;
    if (!on) m->Stop();
    else if (!m->IsPlaying()) m->Play();
}

void Settings::ToggleMute() { engine::AudioSystem::SetPaused(!engine::AudioSystem::Paused()); }

engine::LaunchSettings Settings::AtLaunch() {
    return {.muted = engine::SaveStore::Current().GetInt(SaveKeys::kMuted, 0) != 0,
            .language = Language(),
            .largeText = TextSize() == kLarge};
}

void Settings::KeepMute(bool muted) { engine::SaveStore::Current().SetInt(SaveKeys::kMuted, muted ? 1 : 0); }

std::string Settings::Language() {
    std::string setting = engine::SaveStore::Current().GetString(SaveKeys::kLanguage, kSystem);
    // An empty stored text counts as "system" too, not just an absent key.
    return setting.empty() ? kSystem : setting;
}

void Settings::SetLanguage(std::string_view setting) {
    engine::SaveStore::Current().SetString(SaveKeys::kLanguage, std::string(setting));
    engine::Strings::UseSetting(setting);
}

std::string Settings::SystemLanguage() { return engine::Strings::FromLocales(engine::Strings::PreferredLocales()); }

std::string Settings::TextSize() {
    // Any stored value other than "large" reads as "normal", the same rule SetTextSize applies
    // before it writes.
    return engine::SaveStore::Current().GetString(SaveKeys::kTextSize) == kLarge ? kLarge : "normal";
}

void Settings::SetTextSize(std::string_view size) {
    const bool large = size == kLarge;
    engine::SaveStore::Current().SetString(SaveKeys::kTextSize, large ? kLarge : "normal");
    engine::Text::SetScale(large ? engine::Text::kLargeScale : 1.0f);
}

}  // namespace foundation
