/*
 * Builds a box fixture and resizes it in place, with Reshape working out the geometry for both
 * AddShape and Refit.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>

namespace engine {
namespace {

// Box2D rejects degenerate polygons; a zero-sized box stays a sliver instead.
constexpr float kMinimumHalfExtent = 0.001f;

}  // namespace

void BoxCollider::SetSize(Vector2 size) {
    size_ = size;
    Refit();
}

b2Fixture* BoxCollider::AddShape(b2Body& body, b2FixtureDef& def, b2Vec2 center, float angle, Vector2 scale) {
    b2PolygonShape box;
    Reshape(box, center, angle, scale);
    def.shape = &box;
    return body.CreateFixture(&def);
}

void BoxCollider::Reshape(b2Shape& shape, b2Vec2 center, float angle, Vector2 scale) const {
    // SetAsBox takes half extents: size 2 by 1 at scale 3 by 1 gives 3 and 0.5, and a zero width
    // gives 0.001.
    static_cast<b2PolygonShape&>(shape).SetAsBox(std::max(0.5f * size_.x * scale.x, kMinimumHalfExtent),
                                                 std::max(0.5f * size_.y * scale.y, kMinimumHalfExtent), center, angle);
}

}  // namespace engine
