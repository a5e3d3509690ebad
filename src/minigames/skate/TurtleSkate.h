#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Body;
class BoxCollider;
}  // namespace engine

namespace Skate {

class Manager;

// The skating turtle. It stays where it is across the screen; the player jumps (twice before
// landing again) and drops: for a moment its box turns into a trigger, so it falls through what
// it stands on and passes through tiles, still picking up coins.
class TurtleSkate : public engine::Component {
public:
    engine::Ref<Manager> skatemanager;

    void OnStart() override;
    void OnContactBegin(const engine::Contact& c) override;
    void OnTriggerEnter(const engine::Contact& c) override;

    void Jump();
    void Down();

    bool Grounded() const { return isgrounded_; }
    int JumpsLeft() const { return jumps_; }

private:
    void ActivateTrigger();

    engine::Ref<engine::Body> rigidBody_;
    engine::Ref<engine::BoxCollider> boxCollider_;
    bool isgrounded_ = false;
    int jumps_ = 2;
};

}  // namespace Skate
