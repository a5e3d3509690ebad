#pragma once

#include <cstdint>

namespace engine {

class Body;
class Collider;

// What a b2Body's user data points at: the Body component that owns it, or the collider that
// owns the static body a collider without a Body sits on.
struct BodyLink {
    Body* body = nullptr;
    Collider* collider = nullptr;
    // The physics step in which code moved this body through its transform; bodies that Box2D
    // will not pair (static and kinematic ones) are checked for overlaps by hand after such a step.
    std::uint64_t movedStep = 0;
};

}  // namespace engine
