#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Template.h"

#include <memory>

namespace Skate {

// Every 5 seconds a square wave of coins, 1 to 9 on a side, starting at the spawn point. Coins
// come from a pool, like the tiles, so waves of up to 81 allocate nothing once the pool has grown.
class CoinsSpawn : public engine::Component {
public:
    CoinsSpawn() { (void)kResets; }

    inline static engine::Ref<CoinsSpawn> Instance;

    engine::Template coin;
    engine::Ref<engine::SceneObject> spawnPoint;  // the lower-left corner of every wave
    bool gameOver = false;

    void OnStart() override;
    // Takes a coin out of play.
    void Remove(engine::SceneObject& c);

    int GridSize() const { return gridSize_; }
    int Waves() const { return waves_; }
    std::size_t CoinsMade() const { return pool_ ? pool_->CountMade() : 0; }

private:
    engine::Routine SpawnCoins();
    engine::ObjectPool<engine::SceneObject*>& Pool();

    int gridSize_ = 0;
    int waves_ = 0;
    engine::Vector3 placeAt_{};
    std::unique_ptr<engine::ObjectPool<engine::SceneObject*>> pool_;

    inline static const bool kResets = engine::StaticState::OnReset([] { Instance.Reset(); });
};

}  // namespace Skate
