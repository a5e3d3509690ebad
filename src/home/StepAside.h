#pragma once

#include "platform/core/Component.h"

namespace home {

// Puts a panel out of the turtle's way while the player drags the care item: it shrinks
// towards its own top edge, so the face under it comes into sight, and grows back once the item
// is let go. Lives on the panel (the home menu, whose list covers the turtle's face).
class StepAside : public engine::Component {
public:
    float asideScale = 0.6f;  // of the panel's size while an item is dragged (scene data)
    float speed = 14.0f;      // how fast it eases there and back, per second of the way left

    void OnStart() override;
    void OnUpdate() override;

private:
    float restY_ = 0.0f;
};

}  // namespace home
