#include "ClimberAutoplayer.h"

#include "minigames/jumpup/JumpUpScene.h"
#include "minigames/jumpup/Platform.h"
#include "platform/physics/Body.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

using namespace engine;

void ClimberAutoplayer::BeforeFrame() {
    SceneObject* turtle = engine_->Find("Turtle");
    Camera* cam = Camera::Main();
    if (!turtle || !cam) {
        if (pressed_) input_->QueuePointerUp({540.0f, 960.0f});
        pressed_ = false;
        return;
    }
    const Vector3 at = turtle->transform.Position();
    if (!pressed_) {
        const Vector3 s = cam->WorldToScreenPoint(at);
        input_->QueuePointerDown({s.x, s.y});
        pressed_ = true;
        return;
    }
    auto* body = turtle->GetComponent<Body>();
    const float vy = body ? body->Velocity().y : 0.0f;
    const float g = 9.81f * JumpUp::Tuning::kGravityScale;
    const float half = JumpUp::Tuning::kTurtleSize / 2.0f;
    const float bottom = at.y - half;
    // The lowest the turtle's feet will be able to land: the apex while rising, here while falling.
    const float reach = vy > 0.0f ? bottom + vy * vy / (2.0f * g) - 0.3f : bottom;

    JumpUp::Platform* best = nullptr;
    float bestTop = -1e9f;
    for (JumpUp::Platform* p : engine_->FindObjectsOfType<JumpUp::Platform>()) {
        const float top = p->GetTransform().Position().y + JumpUp::Tuning::kPlatformHeight / 2.0f;
        if (top > reach || top < bottom - 9.0f) continue;
        if (top > bestTop) {
            best = p;
            bestTop = top;
        }
    }
    if (!best) return;
    float x = best->GetTransform().Position().x;
    if (SceneObject* snail = best->snailSprite.Get(); snail && snail->ActiveSelf()) x += x > 0.0f ? -0.9f : 0.9f;
    const float edge = cam->orthographicSize * cam->Aspect() - 0.1f;
    x = std::clamp(x, -edge, edge);
    const Vector3 s = cam->WorldToScreenPoint({x, at.y, 0.0f});
    input_->QueuePointerMove({s.x, s.y});
}
