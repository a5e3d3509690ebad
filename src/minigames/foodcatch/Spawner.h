#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Template.h"

#include <memory>
#include <vector>

namespace FoodCatch {

// Keeps a stock of inactive copies made at scene start, so whatever takes one later costs no
// creation in the middle of a run.
class Spawner : public engine::Component {
public:
    Spawner() { (void)kResets; }

    inline static engine::Ref<Spawner> singleton;

    int _PlayerBooletsDefalutAmount = 50;
    int _PlayerBooletsMaxAmount = 500;
    std::unique_ptr<engine::ObjectPool<engine::SceneObject*>> PlayerBooletsPool;
    engine::Template bulletTemplate;  // tagged "Bullet"
    std::vector<engine::SceneObject*> playerBolletsArray;

    void OnStart() override;

private:
    inline static const bool kResets = engine::StaticState::OnReset([] { singleton.Reset(); });
};

}  // namespace FoodCatch
