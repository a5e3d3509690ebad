/*
 * Fills a pool at scene start by taking the full number of copies, then finds them by their tag
 * and returns them, so they wait inactive.
 */
#include "minigames/foodcatch/Spawner.h"

#include "platform/core/Engine.h"

#include <algorithm>

using namespace engine;

namespace FoodCatch {

void Spawner::OnStart() {
    singleton = this;
    Engine* engine = &GetEngine();
    const Template source = bulletTemplate;
    PlayerBooletsPool = std::make_unique<ObjectPool<SceneObject*>>(
        ObjectPool<SceneObject*>::Callbacks{.create = [engine, source] { return &engine->Spawn(source); },
                                            .onTake = [](SceneObject* o) { o->SetActive(true); },
                                            .onReturn = [](SceneObject* o) { o->SetActive(false); },
                                            .onDiscard = [engine](SceneObject* o) { engine->Destroy(o); }},
        static_cast<std::size_t>(_PlayerBooletsDefalutAmount), static_cast<std::size_t>(_PlayerBooletsMaxAmount));
    // Nothing is returned inside this loop, so the pool has to make a new copy whenever it has
    // none waiting.
    for (int i = 0; i < _PlayerBooletsMaxAmount; ++i) PlayerBooletsPool->Take();
    playerBolletsArray = engine->FindAllWithTag("Bullet");
    // Keeps the loop inside the found list and never returns more objects than were taken.
    const std::size_t count = std::min(playerBolletsArray.size(), static_cast<std::size_t>(_PlayerBooletsMaxAmount));
    for (std::size_t i = 0; i < count; ++i) PlayerBooletsPool->Return(playerBolletsArray[i]);
}

}  // namespace FoodCatch
