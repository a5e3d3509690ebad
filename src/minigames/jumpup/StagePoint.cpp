/*
 * Passes the turtle's touch on to the Spawner, then removes this component whether or not a
 * Spawner was found.
 */
#include "minigames/jumpup/StagePoint.h"

#include "minigames/jumpup/Spawner.h"
#include "platform/core/Engine.h"

namespace JumpUp {

void StagePoint::Touch(const engine::Contact& c) {
    if (!c.other || c.other->name != "Turtle") return;
    if (Spawner* s = Spawner::Instance.Get()) s->GenerateNewTile(stage);
    GetEngine().Destroy(this);
}

}  // namespace JumpUp
