#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace engine {

class Collider;

// One touch starting or ending between two colliders, as Box2D reported it. Velocities are the
// bodies' linear velocities when Box2D saw the change: for a begin that is before the collision
// response of the step, which is what the hooks' relative velocity must show.
struct ContactEvent {
    bool begin = false;
    bool trigger = false;
    Ref<Collider> a;
    Ref<Collider> b;
    std::uint32_t idA = 0;
    std::uint32_t idB = 0;
    Vector2 velocityA{};
    Vector2 velocityB{};
};

// Only collects: hooks may remove bodies or build new ones, which Box2D forbids inside its step,
// so everything is handed out after the step by the PhysicsWorld.
class ContactListener : public b2ContactListener {
public:
    explicit ContactListener(std::vector<ContactEvent>& sink) : sink_(&sink) {}

    void BeginContact(b2Contact* contact) override { Collect(contact, true); }
    void EndContact(b2Contact* contact) override { Collect(contact, false); }

    static ContactEvent MakeEvent(b2Fixture& a, b2Fixture& b, bool begin);

private:
    void Collect(b2Contact* contact, bool begin);

    std::vector<ContactEvent>* sink_;
};

}  // namespace engine
