#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A circle; under an uneven scale it takes the larger of the two axes.
class CircleCollider : public Collider {
public:
    CircleCollider() = default;
    explicit CircleCollider(float radius) : radius_(radius) {}
    CircleCollider(const CircleCollider& other) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<CircleCollider>(*this); }

protected:
    b2Fixture* AddShape(b2Body& body, b2FixtureDef& def, b2Vec2 center, float angle, Vector2 scale) override;
    void Reshape(b2Shape& shape, b2Vec2 center, float angle, Vector2 scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
