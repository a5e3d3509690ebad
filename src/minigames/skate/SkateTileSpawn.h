#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Template.h"

#include <memory>

namespace Skate {

// Brings tiles in at the right, at one of three heights, one for each tile that leaves at the
// left. Tiles come from a pool: a tile "destroyed" goes back to it and the next one made is that
// same object, so a long run allocates nothing.
class SkateTileSpawn : public engine::Component {
public:
    SkateTileSpawn() { (void)kResets; }

    inline static engine::Ref<SkateTileSpawn> Instance;

    engine::Template tiletospawn;  // named "Block"; carries a SkateTile
    bool gameOver = false;

    static constexpr float kSpawnX = 12.0f;
    static constexpr float kHeights[3] = {-0.9f, -3.44f, 1.82f};

    void OnStart() override;
    void SpawnTile();
    // A copy of the template at `at`, active, as SpawnTile makes them; also for the scene's
    // first tiles.
    engine::SceneObject& Place(engine::Vector3 at);
    // Takes a tile out of play.
    void Remove(engine::SceneObject& tile);

    std::size_t TilesMade() const { return pool_ ? pool_->CountMade() : 0; }

private:
    engine::ObjectPool<engine::SceneObject*>& Pool();

    float y_ = 0.0f;
    engine::Vector3 placeAt_{};
    std::unique_ptr<engine::ObjectPool<engine::SceneObject*>> pool_;

    inline static const bool kResets = engine::StaticState::OnReset([] { Instance.Reset(); });
};

}  // namespace Skate
