/*
 * Starts a run from zero and publishes it as `Instance` once the base class has wired the back
 * key; game over switches off the turtle's box.
 */
#include "minigames/jumpup/Manager.h"

#include "platform/physics/BoxCollider.h"

using namespace engine;

namespace JumpUp {

void Manager::OnStart() {
    ArcadeManager::OnStart();
    score = 0.0f;
    Coins = 0;
    Instance = this;
}

void Manager::AfterGameOver() {
    if (SceneObject* t = turtle.Get())
        if (auto* box = t->GetComponent<BoxCollider>()) box->SetEnabled(false);
}

}  // namespace JumpUp
