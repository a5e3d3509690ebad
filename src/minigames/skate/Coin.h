#pragma once

#include "platform/core/Component.h"

namespace Skate {

// A coin of a wave, scrolling left at a speed fixed when it comes into play; the block behind
// the turtle takes the ones it missed.
class Coin : public engine::Component {
public:
    float Speed() const { return speed_; }

    void OnEnable() override;
    void OnUpdate() override;
    void OnTriggerEnter(const engine::Contact& c) override;

private:
    float score_ = 0.0f;
    float speed_ = 0.0f;
};

}  // namespace Skate
