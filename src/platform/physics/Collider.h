#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/physics/BodyLink.h"

#include <box2d/box2d.h>

#include <cstdint>

namespace engine {

class Body;
class PhysicsWorld;

// A shape on an object. It belongs to the nearest Body on its object or an ancestor; without
// one it is static, placed where its object is and following that object when code moves it.
// Sizes and offsets are in the object's units and follow the object's world scale.
//
// A disabled collider, or one on an inactive object, is out of the world: it touches nothing and
// rays pass through it. A trigger overlaps without pushing and reports trigger hooks instead of
// contact hooks; switching it changes a touch under way into the other kind after the next step.
//
// Hooks go to the enabled behaviours of the object carrying the collider (not the body's object
// when they differ). When a collider leaves the world (disabled, removed, its object made
// inactive) the other side gets its end hook at once, while both objects still exist; a removed
// collider leaves at the next physics step at the latest, not only at the end of the frame.
class Collider : public Component {
public:
    ~Collider() override;

    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset);

    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);

    void SetFriction(float friction);
    // Restitution: 0 stops dead, 1 bounces back at full speed.
    void SetBounciness(float bounciness);

    // Rays pass through a collider that ignores them; it still collides.
    bool IgnoresRayCasts() const { return ignoreRayCasts_; }
    void SetIgnoreRayCasts(bool ignore) { ignoreRayCasts_ = ignore; }

    // The body this collider moves with, or none for a static collider.
    Body* AttachedBody() const { return body_; }
    b2Fixture* Native() const { return fixture_; }
    // Changes whenever the collider re-enters the world, so stale touches are told apart.
    std::uint32_t Id() const { return id_; }
    bool InWorld() const { return fixture_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    Collider(const Collider& other);

    // Adds this collider's shape to `body`, centred at `center` and turned by `angle` radians in
    // the body's frame, its size multiplied by `scale` (the object's absolute world scale).
    virtual b2Fixture* AddShape(b2Body& body, b2FixtureDef& def, b2Vec2 center, float angle, Vector2 scale) = 0;
    // Lays the shape made by AddShape anew, with the same meaning of the arguments.
    virtual void Reshape(b2Shape& shape, b2Vec2 center, float angle, Vector2 scale) const = 0;
    // After a change of size, offset or scale: reshapes the fixture in place.
    void Refit();

private:
    friend class PhysicsWorld;
    friend class Body;

    struct Placement {
        b2Vec2 center{0.0f, 0.0f};  // in the body's frame
        float angle = 0.0f;         // radians, against the body
        Vector2 scale{1.0f, 1.0f};  // the object's absolute world scale
    };
    Placement Place() const;
    void Enter();
    // Leaves the world; with `deliver`, ends of touches reach the other side at once.
    void Leave(bool deliver);
    static Body* FindBody(const SceneObject& object);
    // Before a step: follows code that moved the object. Returns the collider's own static body
    // when it moved, for the hand check of touches Box2D does not look for. Static colliders that
    // were built overlapping and never moved do not touch, as in Box2D.
    b2Body* FollowTransform();
    std::uint64_t PoseVersion() const;
    bool ScaleChanged() const;

    Vector2 offset_{};
    bool trigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    bool ignoreRayCasts_ = false;

    PhysicsWorld* world_ = nullptr;
    Body* body_ = nullptr;       // the body carrying the fixture, if any
    b2Body* ownBody_ = nullptr;  // the static body of a collider without one
    b2Fixture* fixture_ = nullptr;
    BodyLink link_;
    std::uint32_t id_ = 0;
    std::uint64_t poseVersion_ = 0;
    Vector2 scaleUsed_{1.0f, 1.0f};
    std::size_t index_ = 0;  // in the world's list
};

}  // namespace engine
