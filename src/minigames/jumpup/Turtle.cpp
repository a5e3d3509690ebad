/*
 * Steers the turtle by drag and turns its contacts into coins or the run's end. The press stores
 * an offset which later drags add to the pointer's world x.
 */
#include "minigames/jumpup/Turtle.h"

#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace JumpUp {

// With no main camera this gives the turtle's own x, so a press and drag leave it in place.
float Turtle::PointerX(const PointerEvent& e) const {
    Camera* cam = Camera::Main();
    return cam ? cam->ScreenToWorldPoint({e.screenPosition.x, e.screenPosition.y, 0.0f}).x : GetTransform().Position().x;
}

// Turtle at 1, finger at 3: the offset is -2, so dragging to 3.5 puts the turtle at 1.5.
void Turtle::OnPointerDown(const PointerEvent& e) { grabOffset_ = GetTransform().Position().x - PointerX(e); }

void Turtle::OnPointerDrag(const PointerEvent& e) {
    MinigamesManager* m = manager.Get();
    if (m && !m->gameStarted) {
        m->StartGame();
        // The scene builds the body frozen; until this release gravity cannot drop it into its
        // first bounce.
        if (auto* body = Object().GetComponent<Body>()) body->SetConstraints(kFreezeNone);
    }
    GetTransform().SetPosition({PointerX(e) + grabOffset_, GetTransform().Position().y, 0.0f});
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
