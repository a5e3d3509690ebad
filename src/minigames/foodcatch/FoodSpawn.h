#pragma once

#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/core/Vector3.h"
#include "platform/resources/Sprite.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace FoodCatch {

class CatchFeedback;

// Drops food, soap and coins from above the view at random places, faster as the score rises,
// and lays a line of small coins across the top at every tenth point.
class FoodSpawn : public engine::Component {
public:
    static constexpr int kFood = 0;
    static constexpr int kSoap = 1;
    static constexpr int kCoin = 2;
    static constexpr int kMaxPictures = 200;

    // --- scene data
    std::array<engine::Template, 3> ItemToSpawn;  // food, soap, coin
    engine::Ref<MinigamesManager> manager;
    engine::Ref<engine::SceneObject> spawnpoint;
    engine::Ref<engine::SceneObject> spawnwave;
    std::vector<engine::SpritePtr> FoodSprites;  // at most kMaxPictures
    std::vector<engine::SpritePtr> SoapSprites;  // at most kMaxPictures
    engine::SpritePtr Coin;
    // How many of each kind are made before the first drop: enough for the busiest fall, so a
    // run never makes an object.
    std::array<int, 3> pooledCopies{0, 0, 0};
    engine::Ref<CatchFeedback> feedback;

    int itemid = 0;
    engine::SpritePtr ObjSprite;
    std::array<std::array<engine::SpritePtr, kMaxPictures>, 3> Sprites;  // by kind, then picture
    std::array<std::string, 3> objectName;
    float time = 0.0f;
    int randomNbr = 0;
    float nextspawn = 1.0f;
    int nextwave = 10;
    engine::Vector3 start;
    engine::Vector3 end;
    engine::Vector3 cameraBoundsmin;
    engine::Vector3 cameraBoundsmax;

    void OnCreate() override;
    void OnStart() override;

    // Objects of a kind's pool made so far; it stays at pooledCopies in a run that fits.
    std::size_t Made(int kind) const { return pools_[static_cast<std::size_t>(kind)]->CountMade(); }
    std::size_t Waiting(int kind) const { return pools_[static_cast<std::size_t>(kind)]->CountInactive(); }
    // A fresh item of that kind from its pool, at the template's own pose, active and named.
    engine::SceneObject& Take(int kind);

private:
    engine::Routine SpawnFood();
    engine::Routine Wave();
    void BuildPictureTable();
    void FillPools();
    engine::Routine ReturnOnceStarted(int kind, std::vector<engine::SceneObject*> made);

    std::array<std::unique_ptr<engine::ObjectPool<engine::SceneObject*>>, 3> pools_;
};

}  // namespace FoodCatch
