#pragma once

#include "platform/core/Vector2.h"

namespace engine {

// A press, drag or release of the one pointer (mouse or touch), in screen pixels.
struct PointerEvent {
    Vector2 screenPosition{};
};

}  // namespace engine
