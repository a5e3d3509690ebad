#pragma once

#include "platform/core/Component.h"

namespace TurtleJet {

// The gap of an obstacle: any body that flies into it earns the run a point and 3 coins.
class AddScore : public engine::Component {
public:
    void OnTriggerEnter(const engine::Contact& c) override;
};

}  // namespace TurtleJet
