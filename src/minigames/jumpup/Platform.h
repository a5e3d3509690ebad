#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace JumpUp {

// A ledge that swings between the edges of the view and bounces a landing turtle upwards.
// One in five carries a spring (twice the bounce), one in five a snail (unless it is a stage
// platform).
class Platform : public engine::Component {
public:
    explicit Platform(float power = 16.0f) : power_(power) {}

    engine::Ref<engine::SceneObject> spring;
    engine::Ref<engine::SceneObject> snailSprite;
    float platformSpeed = 1.0f;
    float minimalRange = 0.0f;
    float maximalRange = 0.0f;
    bool stagePlatform = false;
    bool booster = false;

    bool MovingRight() const { return dir_; }

    void OnStart() override;
    void OnPhysicsStep() override;
    // Platforms may be solid or pass-through; either way a touch is handled the same.
    void OnContactBegin(const engine::Contact& c) override { Touch(c); }
    void OnTriggerEnter(const engine::Contact& c) override { Touch(c); }

private:
    void Touch(const engine::Contact& c);

    float power_;
    bool dir_ = false;
};

}  // namespace JumpUp
