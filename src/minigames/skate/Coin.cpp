/*
 * Scrolls a coin left at a speed worked out from the score at the moment it is enabled, so a
 * pooled coin gets a new speed with each use. Touching the DeleteBlock hands it back to the
 * spawner.
 */
#include "minigames/skate/Coin.h"

#include "minigames/skate/CoinsSpawn.h"
#include "minigames/skate/Manager.h"
#include "minigames/skate/SkateTile.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

using namespace engine;

namespace Skate {

void Coin::OnEnable() {
    if (Manager* m = Manager::Instance.Get()) score_ = m->score;
    speed_ = ScrollSpeed(score_);
}

void Coin::OnUpdate() { GetTransform().Translate({-speed_ * Time::DeltaTime(), 0.0f, 0.0f}); }

void Coin::OnTriggerEnter(const Contact& c) {
    if (!c.other || c.other->name != "DeleteBlock") return;
    if (CoinsSpawn* spawn = CoinsSpawn::Instance.Get())
        spawn->Remove(Object());
    else
        GetEngine().Destroy(&Object());
}

}  // namespace Skate
