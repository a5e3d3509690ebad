/*
 * Scrolls an obstacle at a speed taken from the score when it is enabled, so 50 points give 50 /
 * 25 + 3 = 5 units a second. Touching DeleteBlock swaps it for a new tile and scores a point.
 */
#include "minigames/skate/SkateTile.h"

#include "minigames/skate/Manager.h"
#include "minigames/skate/SkateTileSpawn.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

using namespace engine;

namespace Skate {

void SkateTile::OnEnable() {
    if (Manager* m = Manager::Instance.Get()) score = m->score;
    speed_ = ScrollSpeed(score);
}

void SkateTile::OnUpdate() { GetTransform().Translate({-speed_ * Time::DeltaTime(), 0.0f, 0.0f}); }

void SkateTile::OnContactBegin(const Contact& c) {
    if (!c.other || c.other->name != "DeleteBlock") return;
    SkateTileSpawn* spawn = SkateTileSpawn::Instance.Get();
    if (spawn) {
        // Take before return: this tile is still out, so the pool can't hand it straight back.
        spawn->SpawnTile();
        spawn->Remove(Object());
    } else {
        GetEngine().Destroy(&Object());
    }
    if (Manager* m = Manager::Instance.Get()) {
        m->score += 1.0f;
        m->UpdateFields();
    }
}

}  // namespace Skate
