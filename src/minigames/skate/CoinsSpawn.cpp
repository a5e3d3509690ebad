/*
 * Spawns square waves of coins from a routine and recycles them through a pool. SpawnCoins sets
 * placeAt_ and takes a coin, the pool's callbacks put it there and show it, and Remove hides it
 * and gives it back.
 */
#include "minigames/skate/CoinsSpawn.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"

using namespace engine;

namespace Skate {

void CoinsSpawn::OnStart() {
    StartRoutine(SpawnCoins());
    Instance = this;
}

ObjectPool<SceneObject*>& CoinsSpawn::Pool() {
    if (!pool_) {
        pool_ = std::make_unique<ObjectPool<SceneObject*>>(
            ObjectPool<SceneObject*>::Callbacks{
                .create = [this] {
                    SceneObject& o = GetEngine().Spawn(coin, {.position = placeAt_, .rotation = 0.0f});
                    o.name = "Coin";
                    o.SetActive(false);
                    return &o;
                },
                .onTake = [this](SceneObject* o) {
                    // Moved before it is shown, so the coin never comes into play at the spot
                    // where it was last removed.
                    o->transform.SetPosition(placeAt_);
                    o->SetActive(true);
                },
                .onReturn = [](SceneObject* o) { o->SetActive(false); },
                .onDiscard = [this](SceneObject* o) { GetEngine().Destroy(o); },
            },
            256, 512);
    }
    return *pool_;
}

Routine CoinsSpawn::SpawnCoins() {
    while (true) {
        co_await Wait(5.0f);
        gridSize_ = Random::Range(1, 10);
        const Vector3 corner = spawnPoint ? spawnPoint->transform.Position() : GetTransform().Position();
        for (int i = 0; i < gridSize_; ++i)
            for (int j = 0; j < gridSize_; ++j) {
                // Must be set before Take, since both the create and the take callback read it. A
                // side of 3 gives nine coins, at offsets 0 to 2 from the corner.
                placeAt_ = {corner.x + static_cast<float>(i), corner.y + static_cast<float>(j), corner.z};
                Pool().Take();
            }
        ++waves_;
        if (gameOver) co_return;
    }
}

void CoinsSpawn::Remove(SceneObject& c) {
    // An inactive coin is already back in the pool; returning it twice could hand one object out
    // as two coins.
    if (!c.ActiveSelf()) return;
    Pool().Return(&c);
}

}  // namespace Skate
