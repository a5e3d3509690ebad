#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

#include <functional>

namespace engine {
class Body;
}

namespace TurtleJet {

// The flying turtle. It hangs still until the run manager starts the run; from then on gravity
// pulls it down and every press (a tap, the mouse button or Space) sends it up at one fixed
// speed, except close under the top of the view, so it can never be flown out of sight.
class Fly : public engine::Component {
public:
    float velocity = 1.0f;
    engine::Vector3 cameraBoundsmax;
    // Scene data: the flap's sound and puff. Not called for a press that was refused.
    std::function<void()> onFlap;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnContactBegin(const engine::Contact& c) override;

private:
    engine::Ref<engine::Body> _rb;
};

}  // namespace TurtleJet
