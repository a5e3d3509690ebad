/*
 * Recycles obstacle tiles through a pool. Place stores the target position and takes a tile, whose
 * pool callbacks read that position back; Remove returns it.
 */
#include "minigames/skate/SkateTileSpawn.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"

using namespace engine;

namespace Skate {

void SkateTileSpawn::OnStart() { Instance = this; }

ObjectPool<SceneObject*>& SkateTileSpawn::Pool() {
    if (!pool_) {
        pool_ = std::make_unique<ObjectPool<SceneObject*>>(
            ObjectPool<SceneObject*>::Callbacks{
                .create = [this] {
                    // Left inactive so that onTake's activation is a real change and runs
                    // SkateTile::OnEnable, which sets the speed.
                    SceneObject& o = GetEngine().Spawn(tiletospawn, {.position = placeAt_, .rotation = GetTransform().Rotation()});
                    o.SetActive(false);
                    return &o;
                },
                .onTake = [this](SceneObject* o) {
                    o->transform.SetPosition(placeAt_);
                    o->transform.SetRotation(GetTransform().Rotation());
                    o->SetActive(true);
                },
                .onReturn = [](SceneObject* o) { o->SetActive(false); },
                .onDiscard = [this](SceneObject* o) { GetEngine().Destroy(o); },
            },
            8, 64);
    }
    return *pool_;
}

void SkateTileSpawn::SpawnTile() {
    y_ = kHeights[Random::Range(0, 3)];
    if (gameOver) return;
    Place({kSpawnX, y_, 0.0f});
}

SceneObject& SkateTileSpawn::Place(Vector3 at) {
    // Must be set before Take, because both create and onTake read it.
    placeAt_ = at;
    return *Pool().Take();
}

void SkateTileSpawn::Remove(SceneObject& tile) {
    // An inactive tile is already in the pool; returning it twice could deal one object out as two
    // tiles.
    if (!tile.ActiveSelf()) return;
    Pool().Return(&tile);
}

}  // namespace Skate
