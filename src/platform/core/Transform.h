#pragma once

#include "platform/core/Vector3.h"

#include <cstdint>

namespace engine {

class SceneObject;

// Position, rotation about the axis out of the screen (degrees, counter-clockwise) and scale of
// an object, relative to its parent. World values compose the parents' transforms.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // Copies the local values only; the owner stays.
    void CopyLocalFrom(const Transform& other);

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vector3 LossyScale() const;

    // Moves by `delta` in world axes, or along the object's own axes when `selfSpace` is true.
    void Translate(Vector3 delta, bool selfSpace = false);
    void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }
    Vector3 Right() const;  // the object's own x axis in world space
    Vector3 Up() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Grows on every change of this transform, so followers (physics bodies) can tell that the
    // object was moved by code.
    std::uint64_t Version() const { return version_; }

private:
    SceneObject* owner_;
    Vector3 localPosition_{};
    float localRotation_ = 0.0f;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    std::uint64_t version_ = 0;
};

}  // namespace engine
