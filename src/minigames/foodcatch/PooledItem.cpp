/*
 * Lets a recycled item begin each fall from the same state and leave play once. Remember has to
 * run before anything moves the copy, because Restore puts back whatever it recorded.
 */
#include "minigames/foodcatch/PooledItem.h"

#include "platform/core/Engine.h"
#include "platform/physics/Body.h"

using namespace engine;

namespace FoodCatch {

void PooledItem::Remember() {
    const Transform& t = GetTransform();
    templatePosition = t.LocalPosition();
    templateRotation = t.LocalRotation();
    templateScale = t.LocalScale();
}

void PooledItem::Restore() {
    Transform& t = GetTransform();
    t.SetLocalPosition(templatePosition);
    t.SetLocalRotation(templateRotation);
    t.SetLocalScale(templateScale);
    if (auto* body = Object().GetComponent<Body>()) {
        body->SetVelocity({0.0f, 0.0f});
        body->SetAngularVelocity(0.0f);
    }
}

void RemoveItem(SceneObject& item) {
    // The pool's return callback switches the object off, so a second contact in the same step
    // finds it inactive and stops here.
    if (item.IsRemoved() || !item.ActiveSelf()) return;
    auto* pooled = item.GetComponent<PooledItem>();
    if (pooled && pooled->pool) {
        pooled->pool->Return(&item);
        return;
    }
    item.GetEngine().Destroy(&item);
}

}  // namespace FoodCatch
