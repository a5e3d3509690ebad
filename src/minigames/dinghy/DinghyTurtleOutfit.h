#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

#include <vector>

// Dresses the hopping turtle in what the player put on it in the wardrobe: each slot child is
// named after its save key ("hat", "scarf", ...) and gets the sprite of the wearable stored there.
class DinghyTurtleOutfit : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> slots;

    void OnStart() override;
};
