/*
 * Rolls a spring, a snail or neither at start, swings the ledge on physics steps, and throws the
 * turtle up on touch at a speed the roll decides.
 */
#include "minigames/jumpup/Platform.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Body.h"

using namespace engine;

namespace JumpUp {

void Platform::OnStart() {
    // The upper bound is left out, so r runs from 0 to 9: 8 and 9 give the spring, 0 and 1 the
    // snail.
    const int r = Random::Range(0, 10);
    if (r >= 8) {
        booster = true;
        if (SceneObject* s = spring.Get()) s->SetActive(true);
    } else if (r <= 1 && !stagePlatform) {
        if (SceneObject* s = snailSprite.Get()) s->SetActive(true);
    }
}

void Platform::OnPhysicsStep() {
    const float d = platformSpeed * Time::DeltaTime();
    Transform& t = GetTransform();
    if (dir_) {
        t.Translate({d, 0.0f, 0.0f}, true);
        // Only the limit ahead is tested, so a ledge slightly past it turns once instead of
        // flipping back and forth.
        if (t.Position().x > maximalRange) dir_ = false;
    } else {
        t.Translate({-d, 0.0f, 0.0f}, true);
        if (t.Position().x < minimalRange) dir_ = true;
    }
}

void Platform::Touch(const Contact& c) {
    if (!c.other) return;
    if (c.other->name == "Turtle" && c.relativeVelocity.y <= 0.0f) {
        if (auto* body = dynamic_cast<Body*>(c.otherBody)) {
            // Twice the speed is about four times the height, since height grows with its square.
            const float up = booster ? 2.0f * power_ : power_;
            body->SetVelocity({body->Velocity().x, up});
        }
    }
    if (c.other->name == "DeadZone") GetEngine().Destroy(&Object());
}

}  // namespace JumpUp
