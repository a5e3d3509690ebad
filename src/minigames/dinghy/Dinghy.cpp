/*
 * Gives a dinghy back to the spawner once it is no longer right of kRemoveAtX, or destroys it when
 * no spawner is found.
 */
#include "minigames/dinghy/Dinghy.h"

#include "minigames/dinghy/Spawner.h"
#include "platform/core/Engine.h"

void Dinghy::OnStart() { spawner = GetEngine().FindObjectOfType<Spawner>(); }

void Dinghy::OnUpdate() {
    if (GetTransform().Position().x > Spawner::kRemoveAtX) return;
    if (Spawner* s = spawner.Get()) s->Release(*this);
    else GetEngine().Destroy(&Object());
}
