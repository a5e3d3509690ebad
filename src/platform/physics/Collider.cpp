#include "platform/physics/Collider.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

Vector2 AbsScale(const Transform& t) {
    const Vector3 s = t.LossyScale();
    return {std::fabs(s.x), std::fabs(s.y)};
}

}  // namespace

Collider::Collider(const Collider& other)
    : Component(other),
      offset_(other.offset_),
      trigger_(other.trigger_),
      friction_(other.friction_),
      bounciness_(other.bounciness_),
      ignoreRayCasts_(other.ignoreRayCasts_) {}

Collider::~Collider() {
    // Normally gone already through OnDisable; this covers a collider deleted without its hooks.
    if (fixture_) Leave(false);
}

void Collider::OnEnable() { Enter(); }

void Collider::OnDisable() { Leave(true); }

Body* Collider::FindBody(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (const auto& component : o->Components())
            if (auto* b = dynamic_cast<Body*>(component.get()); b && b->body_ && !b->IsRemoved()) return b;
    return nullptr;
}

std::uint64_t Collider::PoseVersion() const {
    // Only transforms between this object and its body's object can move the shape on the body;
    // without a body every ancestor counts (a coin scrolling with its tile).
    const SceneObject* stop = body_ ? &body_->Object() : nullptr;
    std::uint64_t sum = 0;
    for (const SceneObject* o = &Object(); o && o != stop; o = o->Parent()) sum += o->transform.Version();
    return sum;
}

bool Collider::ScaleChanged() const {
    const Vector2 scale = AbsScale(GetTransform());
    return scale.x != scaleUsed_.x || scale.y != scaleUsed_.y;
}

Collider::Placement Collider::Place() const {
    const Transform& t = GetTransform();
    const Vector3 s = t.LossyScale();
    Placement place;
    place.scale = AbsScale(t);
    place.center.Set(offset_.x * s.x, offset_.y * s.y);
    if (body_ && &body_->Object() != &Object()) {
        // On a child of the body: the shape sits where the child is, in the body's frame.
        const Transform& bt = body_->GetTransform();
        const Vector3 bp = bt.Position();
        const Vector3 world = t.TransformPoint({offset_.x, offset_.y, 0.0f});
        const b2Rot r(bt.Rotation() * kRadiansPerDegree);
        place.center = b2MulT(r, b2Vec2(world.x - bp.x, world.y - bp.y));
        place.angle = (t.Rotation() - bt.Rotation()) * kRadiansPerDegree;
    }
    return place;
}

void Collider::Refit() {
    if (!fixture_) return;
    // Reshaped in place rather than rebuilt, so touches under way go on without an end and a
    // new begin.
    const Placement place = Place();
    Reshape(*fixture_->GetShape(), place.center, place.angle, place.scale);
    scaleUsed_ = place.scale;
    if (body_) body_->RefreshMass();
    b2Body* b = fixture_->GetBody();
    b->SetTransform(b->GetPosition(), b->GetAngle());  // brings the broad phase up to the new shape
    if (b->GetType() != b2_staticBody && b->IsEnabled()) b->SetAwake(true);
    world_->WakeAround(*b);
}

void Collider::Enter() {
    if (fixture_ || IsRemoved()) return;
    world_ = &PhysicsWorld::Of(GetEngine());
    id_ = world_->NextColliderId();
    body_ = FindBody(Object());

    const Placement place = Place();
    b2Body* target = nullptr;
    if (body_) {
        target = body_->body_;
    } else {
        const Transform& t = GetTransform();
        const Vector3 p = t.Position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = t.Rotation() * kRadiansPerDegree;
        link_ = BodyLink{};
        link_.collider = this;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&link_);
        ownBody_ = world_->Native().CreateBody(&def);
        target = ownBody_;
    }

    b2FixtureDef def;
    def.density = 1.0f;  // the body scales the mass to its own figure
    def.friction = friction_;
    def.restitution = bounciness_;
    def.isSensor = trigger_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    fixture_ = AddShape(*target, def, place.center, place.angle, place.scale);
    scaleUsed_ = place.scale;
    poseVersion_ = PoseVersion();
    world_->Add(*this);
    if (body_) body_->Attach(*this);
}

void Collider::Leave(bool deliver) {
    if (!fixture_) return;
    world_->ForgetStillPairs(*this);
    // Box2D reports the end of every touch of the fixture from inside these calls.
    fixture_->GetBody()->DestroyFixture(fixture_);
    fixture_ = nullptr;
    if (ownBody_) {
        world_->Native().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    if (body_) {
        Body* b = body_;
        body_ = nullptr;
        b->Detach(*this);
    }
    world_->Remove(*this);
    if (deliver) world_->DeliverPendingOutsideStep();
}

b2Body* Collider::FollowTransform() {
    const std::uint64_t v = PoseVersion();
    if (v == poseVersion_) return nullptr;
    poseVersion_ = v;
    if (!ownBody_) {
        Refit();  // a shape on a child of its body: the child moved on the body
        return nullptr;
    }
    const Transform& t = GetTransform();
    const Vector3 p = t.Position();
    ownBody_->SetTransform(b2Vec2(p.x, p.y), t.Rotation() * kRadiansPerDegree);
    if (ScaleChanged()) Refit();
    world_->WakeAround(*ownBody_);
    return ownBody_;
}

void Collider::SetOffset(Vector2 offset) {
    offset_ = offset;
    Refit();
}

void Collider::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    if (!fixture_) return;
    fixture_->SetSensor(trigger);
    world_->WakeAround(*fixture_->GetBody());
    world_->TriggerChanged(*this);
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    if (fixture_) fixture_->SetFriction(friction);
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    if (fixture_) fixture_->SetRestitution(bounciness);
}

}  // namespace engine
