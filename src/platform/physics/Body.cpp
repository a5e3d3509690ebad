#include "platform/physics/Body.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <numbers>

namespace engine {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
constexpr float kMinimumMass = 1e-4f;

b2BodyType ToBox2D(BodyType type) {
    switch (type) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

std::uint64_t ChainVersion(const SceneObject& object) {
    std::uint64_t sum = 0;
    for (const SceneObject* o = &object; o; o = o->Parent()) sum += o->transform.Version();
    return sum;
}

}  // namespace

Body::Body(const Body& other)
    : Component(other),
      type_(other.type_),
      gravityScale_(other.gravityScale_),
      mass_(other.mass_),
      velocity_(other.Velocity()),
      angularVelocity_(other.AngularVelocity()),
      constraints_(other.constraints_),
      simulated_(other.simulated_) {}

Body::~Body() {
    // Normally gone already through OnDisable; this covers a body deleted without its hooks.
    if (body_) Leave(false);
}

void Body::OnEnable() { Enter(); }

void Body::OnDisable() { Leave(true); }

void Body::Enter() {
    if (body_ || IsRemoved()) return;
    world_ = &PhysicsWorld::Of(GetEngine());
    const Transform& t = GetTransform();
    const Vector3 p = t.Position();
    b2BodyDef def;
    def.type = ToBox2D(type_);
    def.position.Set(p.x, p.y);
    def.angle = t.Rotation() * kRadiansPerDegree;
    def.linearVelocity.Set(velocity_.x, velocity_.y);
    def.angularVelocity = angularVelocity_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = (constraints_ & kFreezeRotation) != 0;
    def.enabled = simulated_;
    link_ = BodyLink{};
    link_.body = this;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&link_);
    body_ = world_->Native().CreateBody(&def);
    angleWritten_ = def.angle;
    syncedVersion_ = ChainVersion(Object());
    fresh_ = true;
    world_->Add(*this);
    RefreshConstraints();
    AdoptColliders();
}

void Body::Leave(bool reattach) {
    if (!body_) return;
    const b2Vec2 v = body_->GetLinearVelocity();
    velocity_ = {v.x, v.y};
    angularVelocity_ = body_->GetAngularVelocity();
    // Kept between calls: pooled objects leave and enter the world all the time, and that
    // should not allocate.
    leaving_.assign(colliders_.begin(), colliders_.end());
    for (Collider* c : leaving_) c->Leave(false);
    colliders_.clear();
    if (joint_) world_->Native().DestroyJoint(joint_);
    joint_ = nullptr;
    world_->Native().DestroyBody(body_);
    body_ = nullptr;
    world_->Remove(*this);
    // Colliders that stay in the world fall back to an ancestor's body, or become static.
    if (reattach)
        for (Collider* c : leaving_)
            if (c->IsActiveAndEnabled()) c->Enter();
    world_->DeliverPendingOutsideStep();
}

void Body::AdoptColliders() {
    // Colliders that entered before this body (earlier on the object, or below it) move onto it.
    // Walked in place rather than gathered into a list, so entering the world does not allocate.
    auto adopt = [this](auto&& self, SceneObject& o) -> void {
        if (!o.ActiveInHierarchy()) return;
        for (const auto& component : o.Components()) {
            auto* c = dynamic_cast<Collider*>(component.get());
            if (!c || c->IsRemoved() || !c->InWorld() || c->body_ == this) continue;
            if (Collider::FindBody(c->Object()) != this) continue;
            c->Leave(false);
            c->Enter();
        }
        for (SceneObject* child : o.Children()) self(self, *child);
    };
    adopt(adopt, Object());
    world_->DeliverPendingOutsideStep();
}

void Body::Attach(Collider& collider) {
    colliders_.push_back(&collider);
    RefreshMass();
}

void Body::Detach(Collider& collider) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
    RefreshMass();
}

void Body::RefreshMass() {
    if (!body_ || type_ != BodyType::Dynamic) return;
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    const float mass = std::max(mass_, kMinimumMass);
    if (!body_->GetFixtureList()) {
        data = b2MassData{};
        data.mass = mass;
    } else {
        // The shapes give the spread of the mass; the figure set on the body gives its amount.
        const float offCenter = b2Dot(data.center, data.center);
        const float centralInertia = (data.I - data.mass * offCenter) * (mass / data.mass);
        data.mass = mass;
        data.I = centralInertia + mass * offCenter;
    }
    body_->SetMassData(&data);
}

void Body::RefreshConstraints() {
    if (!body_) return;
    if (joint_) world_->Native().DestroyJoint(joint_);
    joint_ = nullptr;
    body_->SetFixedRotation((constraints_ & kFreezeRotation) != 0);
    if (type_ == BodyType::Dynamic && (constraints_ & kFreezePosition)) {
        // Box2D has no per-axis lock; a joint to the ground holds the frozen axes with the full
        // stiffness of a static body, so contacts cannot push the body along them.
        const b2Vec2 anchor = body_->GetPosition();
        b2Vec2 v = body_->GetLinearVelocity();
        if (constraints_ & kFreezePositionX) v.x = 0.0f;
        if (constraints_ & kFreezePositionY) v.y = 0.0f;
        body_->SetLinearVelocity(v);
        if ((constraints_ & kFreezePosition) == kFreezePosition) {
            b2RevoluteJointDef def;
            def.Initialize(&world_->Ground(), body_, anchor);
            joint_ = world_->Native().CreateJoint(&def);
        } else {
            const b2Vec2 freeAxis = (constraints_ & kFreezePositionX) ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f);
            b2WheelJointDef def;
            def.Initialize(&world_->Ground(), body_, anchor, freeAxis);
            def.stiffness = 0.0f;
            def.damping = 0.0f;
            joint_ = world_->Native().CreateJoint(&def);
        }
    }
    RefreshMass();
}

bool Body::FollowTransform() {
    const std::uint64_t v = ChainVersion(Object());
    const bool fresh = fresh_;
    fresh_ = false;
    if (v == syncedVersion_) return fresh && type_ == BodyType::Kinematic;
    syncedVersion_ = v;
    const Transform& t = GetTransform();
    const Vector3 p = t.Position();
    angleWritten_ = t.Rotation() * kRadiansPerDegree;
    body_->SetTransform(b2Vec2(p.x, p.y), angleWritten_);
    for (Collider* c : colliders_)
        if (c->ScaleChanged()) c->Refit();
    if (joint_) RefreshConstraints();
    if (type_ == BodyType::Dynamic) {
        if (simulated_) body_->SetAwake(true);
        return false;
    }
    world_->WakeAround(*body_);
    return true;
}

bool Body::MoveTransform() {
    if (type_ == BodyType::Static || !body_->IsEnabled() || !body_->IsAwake()) return false;
    const b2Vec2 p = body_->GetPosition();
    Transform& t = GetTransform();
    t.SetPosition({p.x, p.y, t.Position().z});
    const float angle = body_->GetAngle();
    // Written only when it turns, so a still body's rotation does not creep through conversions.
    if (angle != angleWritten_) {
        angleWritten_ = angle;
        t.SetRotation(angle / kRadiansPerDegree);
    }
    syncedVersion_ = ChainVersion(Object());
    if (type_ != BodyType::Kinematic) return false;
    const b2Vec2 v = body_->GetLinearVelocity();
    return v.x != 0.0f || v.y != 0.0f || body_->GetAngularVelocity() != 0.0f;
}

void Body::SetType(BodyType type) {
    if (type_ == type) return;
    type_ = type;
    if (!body_) return;
    for (Collider* c : colliders_) world_->ForgetStillPairs(*c);
    body_->SetType(ToBox2D(type));
    fresh_ = true;
    RefreshConstraints();
    world_->DeliverPendingOutsideStep();
}

void Body::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Body::SetMass(float kilograms) {
    mass_ = kilograms;
    RefreshMass();
}

float Body::Inertia() const {
    if (!body_) return 0.0f;
    const b2Vec2 c = body_->GetLocalCenter();
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

Vector2 Body::Velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Body::SetVelocity(Vector2 velocity) {
    velocity_ = velocity;
    if (!body_) return;
    body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    if (simulated_ && type_ != BodyType::Static) body_->SetAwake(true);
}

float Body::AngularVelocity() const { return body_ ? body_->GetAngularVelocity() : angularVelocity_; }

void Body::SetAngularVelocity(float radiansPerSecond) {
    // Box2D would still turn a body of fixed rotation by a spin it is given.
    if (constraints_ & kFreezeRotation) radiansPerSecond = 0.0f;
    angularVelocity_ = radiansPerSecond;
    if (body_) body_->SetAngularVelocity(radiansPerSecond);
}

void Body::AddForce(Vector2 force, ForceMode mode) {
    if (!body_) return;
    const b2Vec2 f(force.x, force.y);
    if (mode == ForceMode::Force)
        body_->ApplyForceToCenter(f, true);
    else
        body_->ApplyLinearImpulseToCenter(f, true);
}

void Body::AddTorque(float torque, ForceMode mode) {
    if (!body_ || (constraints_ & kFreezeRotation)) return;
    if (mode == ForceMode::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

Vector2 Body::Position() const {
    if (body_) {
        const b2Vec2 p = body_->GetPosition();
        return {p.x, p.y};
    }
    const Vector3 p = GetTransform().Position();
    return {p.x, p.y};
}

void Body::SetPosition(Vector2 position) {
    Transform& t = GetTransform();
    t.SetPosition({position.x, position.y, t.Position().z});
    // Box2D hears of it now, for ray casts in this frame; the next step does the rest (waking,
    // re-anchoring frozen axes, the hand check of touches) as for any move through the transform.
    if (body_) body_->SetTransform(b2Vec2(position.x, position.y), body_->GetAngle());
}

void Body::SetConstraints(std::uint32_t constraints) {
    constraints_ = constraints & kFreezeAll;
    RefreshConstraints();
}

void Body::SetSimulated(bool simulated) {
    if (simulated_ == simulated) return;
    simulated_ = simulated;
    if (!body_) return;
    if (!simulated)
        for (Collider* c : colliders_) world_->ForgetStillPairs(*c);
    body_->SetEnabled(simulated);
    if (simulated) fresh_ = true;
    world_->DeliverPendingOutsideStep();
}

}  // namespace engine
