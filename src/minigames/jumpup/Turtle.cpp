#include "minigames/jumpup/Turtle.h"

#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace JumpUp {

void Turtle::OnPointerDrag(const PointerEvent& e) {
    MinigamesManager* m = manager.Get();
    if (m && !m->gameStarted) {
        m->StartGame();
        if (auto* body = Object().GetComponent<Body>()) body->SetConstraints(kFreezeNone);
    }
    Camera* cam = Camera::Main();
    if (!cam) return;
    const Vector3 p = cam->ScreenToWorldPoint({e.screenPosition.x, e.screenPosition.y, 0.0f});
    GetTransform().SetPosition({p.x, GetTransform().Position().y, 0.0f});
}

void Turtle::Touch(const Contact& c) {
    if (!c.other) return;
    MinigamesManager* m = manager.Get();
    if (c.other->name == "Coin") {
        if (m) m->money += 1;
        GetEngine().Destroy(c.other);
    }
    if (c.other->name == "DeadZone") {
        if (m) m->GameOver(RunEnd::Fell);
        // Without its box the turtle falls through everything for the rest of this frame.
        if (auto* box = Object().GetComponent<BoxCollider>()) GetEngine().Destroy(box);
    }
}

}  // namespace JumpUp
