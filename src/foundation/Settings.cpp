#include "foundation/Settings.h"

#include "platform/audio/AudioSystem.h"

namespace foundation {

void Settings::ToggleMute() { engine::AudioSystem::SetPaused(!engine::AudioSystem::Paused()); }

}  // namespace foundation
