#pragma once

#include "platform/core/Component.h"

namespace foundation {

// The mute button's target. The mute lives in the engine for the rest of the launch and is
// never saved: every launch starts with sound.
class Settings : public engine::Component {
public:
    void ToggleMute();
};

}  // namespace foundation
