#pragma once

#include "platform/core/Vector2.h"

namespace engine {

class Body;
class Collider;

// The first collider a ray meets. `body` is none for a collider that has no body (a static one).
struct RayCastHit {
    Collider* collider = nullptr;
    Body* body = nullptr;
    Vector2 point{};
    Vector2 normal{};
    float distance = 0.0f;  // metres from the ray's origin
};

}  // namespace engine
