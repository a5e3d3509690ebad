#pragma once

#include "platform/core/Component.h"

namespace TurtleJet {

// Carries an obstacle leftwards at a steady speed, in units per second of game time.
class Move : public engine::Component {
public:
    float speed = 0.0f;

    void OnUpdate() override;
};

}  // namespace TurtleJet
