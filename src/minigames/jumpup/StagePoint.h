#pragma once

#include "platform/core/Component.h"

namespace JumpUp {

// The marker at the top of a stage: the turtle's first touch builds stage `stage`, then the
// behaviour goes so it never builds it twice. The marker itself stays in the world.
class StagePoint : public engine::Component {
public:
    int stage = 0;

    void OnContactBegin(const engine::Contact& c) override { Touch(c); }
    void OnTriggerEnter(const engine::Contact& c) override { Touch(c); }

private:
    void Touch(const engine::Contact& c);
};

}  // namespace JumpUp
