#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace engine {
class Body;
}

class GameManager;

// The turtle's side of the game: taps on the left half of the screen (or the Left key) hop one
// place, on the right half (or the Right key) two; the first tap only starts the run. It also
// watches for the turtle dropping into the water.
class PlayerInput : public engine::Component {
public:
    static constexpr float kWaterLine = -1.55f;
    static constexpr float kProbeDrop = 0.6f;     // the probe starts this far below the turtle
    static constexpr float kProbeLength = 0.15f;

    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::Body> playerRb;

    void OnStart() override;
    void OnUpdate() override;

    void GameOver();

private:
    enum class Tap { None, One, Two };
    Tap ReadTap() const;
    bool IsGround() const;

    // The physics step count when the last hop pushed. Until a step has carried that push the
    // turtle still stands on its deck, and a second tap would stack two pushes into one.
    std::uint64_t pushedAtStep_ = 0;
    bool pushPending_ = false;
};
