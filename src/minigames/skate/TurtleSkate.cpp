/*
 * Turns the turtle's contacts and the player's two moves into the state of the run. Touching the
 * ground refills the jumps that Jump spends, while a tile or the dead zone ends the run and
 * destroys the turtle. Coins come in through trigger events instead, adding to the manager's
 * count.
 */
#include "minigames/skate/TurtleSkate.h"

#include "minigames/skate/CoinsSpawn.h"
#include "minigames/skate/Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"

using namespace engine;

namespace Skate {

void TurtleSkate::OnStart() {
    rigidBody_ = Object().GetComponent<Body>();
    boxCollider_ = Object().GetComponent<BoxCollider>();
}

void TurtleSkate::OnContactBegin(const Contact& c) {
    if (!c.other) return;
    const std::string& name = c.other->name;
    if (name == "ground") {
        isgrounded_ = true;
        jumps_ = 2;
    } else if (name == "DeadZone" || name == "Block(Clone)") {
        if (Manager* m = skatemanager.Get()) m->GameOver(name == "DeadZone" ? RunEnd::Fell : RunEnd::Crashed);
        GetEngine().Destroy(&Object());
    }
}

void TurtleSkate::OnTriggerEnter(const Contact& c) {
    if (!c.other || c.other->name != "Coin") return;
    if (Manager* m = skatemanager.Get()) {
        m->Coins += 1;
        m->UpdateFields();
    }
    if (CoinsSpawn* spawn = CoinsSpawn::Instance.Get())
        spawn->Remove(*c.other);
    else
        GetEngine().Destroy(c.other);
}

void TurtleSkate::Jump() {
    if (jumps_ <= 0) return;
    // Replaces the vertical speed instead of adding to it, so a second jump made while falling at
    // 10 still leaves at 15 upward.
    if (Body* b = rigidBody_.Get()) b->SetVelocity({b->Velocity().x, 15.0f});
    jumps_ -= 1;
}

void TurtleSkate::Down() {
    if (!isgrounded_) return;
    // The box must stop being solid before the push, or the road would hold the turtle up;
    // ActivateTrigger makes it solid again 0.2 s later.
    if (BoxCollider* box = boxCollider_.Get()) box->SetTrigger(true);
    if (Body* b = rigidBody_.Get()) b->AddForce({0.0f, -400.0f}, ForceMode::Force);
    CallLater([this] { ActivateTrigger(); }, 0.2f);
}

void TurtleSkate::ActivateTrigger() {
    if (BoxCollider* box = boxCollider_.Get()) box->SetTrigger(false);
}

}  // namespace Skate
