#pragma once

#include "platform/core/Component.h"

namespace foundation {

// The mute button's target. The mute lives in the engine; the application keeps it in the save,
// so a launch starts as the last one was left.
class Settings : public engine::Component {
public:
    void ToggleMute();
};

}  // namespace foundation
