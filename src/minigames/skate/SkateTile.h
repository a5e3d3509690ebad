#pragma once

#include "platform/core/Component.h"

namespace Skate {

// An obstacle tile scrolling left at a speed fixed when it comes into play. Reaching the block
// behind the turtle, it scores a point and brings the next tile in.
class SkateTile : public engine::Component {
public:
    float score = 0.0f;

    float Speed() const { return speed_; }

    // Each time the tile comes into play (taken from the pool) counts as a new copy starting.
    void OnEnable() override;
    void OnUpdate() override;
    void OnContactBegin(const engine::Contact& c) override;

private:
    float speed_ = 0.0f;
};

// The scroll speed of tiles and coins: faster as the run scores.
inline float ScrollSpeed(float score) { return score / 25.0f + 3.0f; }

}  // namespace Skate
