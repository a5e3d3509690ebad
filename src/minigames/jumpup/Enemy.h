#pragma once

#include "platform/core/Component.h"

namespace JumpUp {

// A snail: landing on it from above ends the run. Bumping into it on the way up does nothing,
// and neither does brushing its side.
class Enemy : public engine::Component {
public:
    void OnContactBegin(const engine::Contact& c) override { Touch(c); }
    void OnTriggerEnter(const engine::Contact& c) override { Touch(c); }

private:
    void Touch(const engine::Contact& c);
};

}  // namespace JumpUp
