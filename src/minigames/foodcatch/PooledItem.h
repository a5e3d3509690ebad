#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"

namespace FoodCatch {

// Marks a falling item as one of a pool's objects made in advance. It remembers the template's
// own pose, so a recycled wave coin falls again at full size and upright.
class PooledItem : public engine::Component {
public:
    engine::ObjectPool<engine::SceneObject*>* pool = nullptr;
    engine::Vector3 templatePosition;
    float templateRotation = 0.0f;
    engine::Vector3 templateScale{1.0f, 1.0f, 1.0f};

    // Records the pose of a fresh copy.
    void Remember();
    // Back to the template's pose, at rest: a taken object must not carry its last fall.
    void Restore();
};

// Takes a falling item out of play: back into its pool when it has one, destroyed otherwise.
// A second call for the same item in one step does nothing, since the pool cannot tell.
void RemoveItem(engine::SceneObject& item);

}  // namespace FoodCatch
