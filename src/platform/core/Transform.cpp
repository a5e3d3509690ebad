/*
 * Stores only local values and works out world values on demand by walking up the parents, so a
 * parent's move shows in its children at once. World setters convert into the parent's space and
 * end in the local setters, which raise the version. A parent's move therefore leaves its
 * children's versions unchanged.
 */
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Trig.h"

#include <numbers>

namespace engine {
namespace {

// Counter-clockwise about z: 90 degrees turns (1, 0) into about (0, 1). The work is done in double
// and narrowed once at the end.
Vector3 RotateZ(Vector3 v, float degrees) {
    if (degrees == 0.0f) return v;
    const double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const double c = Cos(rad);
    const double s = Sin(rad);
    return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c), v.z};
}

// An axis scaled to 0 cannot be inverted; 0 stands in so that InverseTransformPoint does not
// divide by zero.
float SafeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

}  // namespace

void Transform::CopyLocalFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    ++version_;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    ++version_;
}

void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    ++version_;
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    ++version_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector3 scale = LossyScale();
    const Vector3 scaled{local.x * scale.x, local.y * scale.y, local.z * scale.z};
    // Scale, then rotate, then move; InverseTransformPoint undoes them in reverse order. With
    // scale 2, rotation 90 and position (5, 0), local (1, 0) becomes (2, 0), then (0, 2), then (5,
    // 2).
    return Position() + RotateZ(scaled, Rotation());
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 scale = LossyScale();
    const Vector3 d = RotateZ(world - Position(), -Rotation());
    return {SafeDivide(d.x, scale.x), SafeDivide(d.y, scale.y), SafeDivide(d.z, scale.z)};
}

Vector3 Transform::Position() const {
    const SceneObject* parent = owner_->Parent();
    if (!parent) return localPosition_;
    return parent->transform.TransformPoint(localPosition_);
}

void Transform::SetPosition(Vector3 world) {
    const SceneObject* parent = owner_->Parent();
    SetLocalPosition(parent ? parent->transform.InverseTransformPoint(world) : world);
}

float Transform::Rotation() const {
    const SceneObject* parent = owner_->Parent();
    return parent ? parent->transform.Rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDegrees) {
    const SceneObject* parent = owner_->Parent();
    SetLocalRotation(parent ? worldDegrees - parent->transform.Rotation() : worldDegrees);
}

// Multiplies axis by axis and ignores any rotation between the levels.
Vector3 Transform::LossyScale() const {
    const SceneObject* parent = owner_->Parent();
    if (!parent) return localScale_;
    const Vector3 p = parent->transform.LossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::Translate(Vector3 delta, bool selfSpace) {
    if (selfSpace) delta = RotateZ(delta, Rotation());
    SetPosition(Position() + delta);
}

Vector3 Transform::Right() const { return RotateZ({1, 0, 0}, Rotation()); }
Vector3 Transform::Up() const { return RotateZ({0, 1, 0}, Rotation()); }

}  // namespace engine
