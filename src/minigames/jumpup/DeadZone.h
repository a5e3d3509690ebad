#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace JumpUp {

// The band 10 units under the highest point reached: it only rises, sweeps away the platforms,
// coins and stage flags left behind and ends the run of a turtle that falls into it.
class DeadZone : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Turtle;
    float lastPositionY = 0.0f;
    float turtlePositionY = 0.0f;

    void OnUpdate() override;

private:
    void SweepBelow(float zoneY);
    float sweptAt_ = 0.0f;
};

}  // namespace JumpUp
