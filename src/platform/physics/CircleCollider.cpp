/*
 * Makes circle fixtures and refits existing ones through the same sizing code, so both agree.
 */
#include "platform/physics/CircleCollider.h"

#include <algorithm>

namespace engine {

b2Fixture* CircleCollider::AddShape(b2Body& body, b2FixtureDef& def, b2Vec2 center, float angle, Vector2 scale) {
    b2CircleShape circle;
    Reshape(circle, center, angle, scale);
    // CreateFixture clones the shape, so a local one is enough.
    def.shape = &circle;
    return body.CreateFixture(&def);
}

void CircleCollider::Reshape(b2Shape& shape, b2Vec2 center, float /*angle*/, Vector2 scale) const {
    auto& circle = static_cast<b2CircleShape&>(shape);
    circle.m_p = center;
    // Radius 0.5 at scale (2, 3) gives 1.5; at zero scale it stays 0.001.
    circle.m_radius = std::max(radius_ * std::max(scale.x, scale.y), 0.001f);
}

}  // namespace engine
