#pragma once

#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace JumpUp {

// Lifts the camera with the turtle and never lowers it; the highest point reached is the score.
class CameraFollow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Turtle;
    engine::Ref<MinigamesManager> manager;
    float lastPositionY = 5.0f;
    float turtlePositionY = 0.0f;

    void OnUpdate() override;
};

}  // namespace JumpUp
