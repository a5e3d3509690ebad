#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// An axis-aligned box in its object's frame (turning with the object).
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector2 size) : size_(size) {}
    BoxCollider(const BoxCollider& other) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }

    // Full width and height.
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size);

protected:
    b2Fixture* AddShape(b2Body& body, b2FixtureDef& def, b2Vec2 center, float angle, Vector2 scale) override;
    void Reshape(b2Shape& shape, b2Vec2 center, float angle, Vector2 scale) const override;

private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
