#pragma once

#include "platform/core/Vector2.h"

namespace engine {

class SceneObject;
class Component;

// What a contact or trigger hook is told about the other side. The physics layer fills it;
// the core only carries it to the behaviours.
struct Contact {
    SceneObject* other = nullptr;        // the object that carries the other collider
    Component* otherCollider = nullptr;  // the other collider component
    Component* otherBody = nullptr;      // the other body, or none for a collider without one
    // The other body's velocity minus the receiver's, taken when the contact began and before
    // the collision response.
    Vector2 relativeVelocity{};
};

}  // namespace engine
