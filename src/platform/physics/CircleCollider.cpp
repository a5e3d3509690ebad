#include "platform/physics/CircleCollider.h"

#include <algorithm>

namespace engine {

void CircleCollider::SetRadius(float radius) {
    radius_ = radius;
    Rebuild();
}

b2Fixture* CircleCollider::AddShape(b2Body& body, b2FixtureDef& def, b2Vec2 center, float /*angle*/, Vector2 scale) {
    b2CircleShape circle;
    circle.m_p = center;
    circle.m_radius = std::max(radius_ * std::max(scale.x, scale.y), 0.001f);
    def.shape = &circle;
    return body.CreateFixture(&def);
}

}  // namespace engine
