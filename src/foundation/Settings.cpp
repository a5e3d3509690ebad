#include "foundation/Settings.h"

#include "foundation/SaveKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/resources/Strings.h"
#include "platform/storage/SaveStore.h"

namespace foundation {

namespace {

constexpr const char* kSystem = "system";

}  // namespace

void Settings::ToggleMute() { engine::AudioSystem::SetPaused(!engine::AudioSystem::Paused()); }

std::string Settings::Language() {
    std::string setting = engine::SaveStore::Current().GetString(SaveKeys::kLanguage, kSystem);
    return setting.empty() ? kSystem : setting;
}

void Settings::SetLanguage(std::string_view setting) {
    engine::SaveStore::Current().SetString(SaveKeys::kLanguage, std::string(setting));
    engine::Strings::UseSetting(setting);
}

std::string Settings::SystemLanguage() { return engine::Strings::FromLocales(engine::Strings::PreferredLocales()); }

}  // namespace foundation
