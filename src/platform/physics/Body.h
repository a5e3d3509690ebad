#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/physics/BodyLink.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };

// How AddForce and AddTorque act: spread over the next physics step, or all at once.
enum class ForceMode { Force, Impulse };

// Axes a body is held on; combine with |.
enum BodyConstraints : std::uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezeRotation = 1u << 2,
    kFreezePosition = kFreezePositionX | kFreezePositionY,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A rigid body that carries the colliders of its object and of its descendants (down to the
// next body). Its motion moves the object; moving the object through its transform moves it,
// at once and keeping its velocity.
//
// Settings can be made before the object is live; they apply when the body enters the world.
// Mass defaults to 1 kg whatever the colliders' sizes; rotational inertia follows the colliders'
// shapes scaled to that mass. Angular values are in radians (per second). Box2D caps a body's
// travel at 2 m per step, so speeds above 100 m/s are cut back to that at each step.
class Body : public Component {
public:
    Body() = default;
    Body(const Body& other);
    ~Body() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Body>(*this); }

    BodyType Type() const { return type_; }
    void SetType(BodyType type);

    void SetGravityScale(float scale);

    float Mass() const { return mass_; }
    void SetMass(float kilograms);
    // Rotational inertia about the centre of mass, kg·m²; 0 without colliders or when rotation is frozen.
    float Inertia() const;

    Vector2 Velocity() const;
    // Replaces both components; the next step starts from it.
    void SetVelocity(Vector2 velocity);
    float AngularVelocity() const;
    void SetAngularVelocity(float radiansPerSecond);

    // A force acts over the next physics step only (velocity changes by force ÷ mass × step);
    // an impulse changes the velocity at once by impulse ÷ mass. Ignored while not in the world.
    void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);

    // The body's world position; setting it moves the object too, in one jump.
    Vector2 Position() const;
    void SetPosition(Vector2 position);

    std::uint32_t Constraints() const { return constraints_; }
    void SetConstraints(std::uint32_t constraints);

    // A body that is not simulated stays where it is, feels no gravity and touches nothing
    // (no contacts, no triggers, no ray hits) until switched back on.
    bool Simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    // Box2D's body while in the world, for what this class does not cover.
    b2Body* Native() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    void Enter();
    // Leaves the world; with `reattach`, colliders still in use move to another body or stand alone.
    void Leave(bool reattach);
    void RefreshMass();
    void RefreshConstraints();
    // Before a step: follows a transform moved by code. After it: moves the object.
    // Both return true when a body that Box2D does not pair with static ones moved (or just
    // entered), so the world checks its touches by hand.
    bool FollowTransform();
    bool MoveTransform();
    void AdoptColliders();
    void Attach(Collider& collider);
    void Detach(Collider& collider);

    BodyType type_ = BodyType::Dynamic;
    float gravityScale_ = 1.0f;
    float mass_ = 1.0f;
    Vector2 velocity_{};
    float angularVelocity_ = 0.0f;
    std::uint32_t constraints_ = kFreezeNone;
    bool simulated_ = true;

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    b2Joint* joint_ = nullptr;  // holds frozen axes
    BodyLink link_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> leaving_;  // scratch for Leave
    std::uint64_t syncedVersion_ = 0;
    float angleWritten_ = 0.0f;  // radians, as last exchanged with the transform
    bool fresh_ = false;         // entered (or changed type) since the last step
    std::size_t index_ = 0;  // in the world's list
};

}  // namespace engine
