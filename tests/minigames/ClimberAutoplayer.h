#pragma once

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

// Plays the climber the way a player does: it presses on the turtle and drags it sideways,
// under the highest ledge it can still reach while rising, or the nearest one below it while
// falling, landing beside a snail rather than on it.
class ClimberAutoplayer {
public:
    ClimberAutoplayer(engine::Engine& engine, engine::InputSystem& input) : engine_(&engine), input_(&input) {}

    // Queues this frame's pointer events; call before each frame.
    void BeforeFrame();

private:
    engine::Engine* engine_;
    engine::InputSystem* input_;
    bool pressed_ = false;
};
