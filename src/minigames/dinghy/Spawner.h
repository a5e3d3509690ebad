#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Vector3.h"

#include <optional>
#include <vector>

namespace engine {
class SceneObject;
}

class Dinghy;
class GameManager;

// Lays out the row place by place to the right of what is already there: a dinghy, with its
// chance of a time bonus and of a coin above it, or a one-place gap, never two gaps in a row.
// Dinghies come from a pool made in advance, so a run makes no new ones.
class Spawner : public engine::Component {
public:
    static constexpr int kFirstAttempts = 21;
    static constexpr std::size_t kRowLength = 20;
    static constexpr float kRemoveAtX = -10.0f;

    engine::Template dinghyTemplate;
    engine::Template timeBonusTemplate;
    engine::Template moneyBonusTemplate;
    engine::Ref<GameManager> gameManager;
    engine::Vector3 startPositionForSpawn;
    std::vector<engine::Ref<Dinghy>> dinghies;
    int counter = 0;
    engine::Vector3 spawnOffset;
    bool isHoleBetweenDinghy = true;
    // Scene data: dinghies made before the first frame; the row never holds more than 21.
    std::size_t pooledDinghies = 24;
    // Scene data: of every hundred dinghies, how many carry a clock.
    int timeBonusChance = 20;

    void OnCreate() override;
    void OnUpdate() override;

    // Where place `n` is now, with the row as far left as the hops have moved it.
    engine::Vector3 PlacePosition(int n) const;
    // A dinghy that has left the screen goes back to the pool.
    void Release(Dinghy& dinghy);
    std::size_t DinghiesMade() const { return pool_ ? pool_->CountMade() : 0; }

private:
    void SpawnAttempt();
    void BonusAttempts(engine::Vector3 at);

    std::optional<engine::ObjectPool<engine::SceneObject*>> pool_;
};
