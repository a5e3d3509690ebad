#include "minigames/jumpup/Enemy.h"

#include "minigames/runs/MinigamesManager.h"
#include "platform/core/SceneObject.h"

namespace JumpUp {

void Enemy::Touch(const engine::Contact& c) {
    if (!c.other || c.other->name != "Turtle" || c.relativeVelocity.y > 0.0f) return;
    if (MinigamesManager* m = MinigamesManager::Instance()) m->GameOver();
}

}  // namespace JumpUp
