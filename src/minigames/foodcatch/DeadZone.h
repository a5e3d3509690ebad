#pragma once

#include "platform/core/Component.h"

// The floor under the catching turtle: whatever it lets fall lands here and is gone, at no cost.
class DeadZone : public engine::Component {
public:
    void OnContactBegin(const engine::Contact& c) override { Touch(c); }
    void OnTriggerEnter(const engine::Contact& c) override { Touch(c); }

private:
    void Touch(const engine::Contact& c);
};
