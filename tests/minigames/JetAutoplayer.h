#pragma once

#include "PlayerLimits.h"

#include "platform/core/Engine.h"

#include <cstdint>
#include <optional>
#include <vector>

// Flies the jet as a person does: it watches the turtle and the walls on screen, judges where
// the turtle is by now from how it moved (its own two looks), and taps whenever the turtle has
// sunk to just under the middle of the next gap. What it learns of the game (how fast the
// turtle falls, how high a tap lifts it) it learns by watching.
class JetAutoplayer {
public:
    JetAutoplayer(engine::Engine& engine, engine::InputSystem& input, PlayerSettings settings, std::uint64_t seed);

    // Looks at the screen and maybe taps; call before each frame.
    void BeforeFrame();
    int Taps() const { return taps_; }
    // Where the last BeforeFrame tapped (screen pixels), if it did.
    std::optional<engine::Vector2> TappedAt() const { return tappedAt_; }

private:
    struct View {
        bool turtle = false;
        float y = 0.0f;
        float x = 0.0f;
        // Walls on screen: the middle of the gap and the wall's right edge.
        std::vector<std::pair<float, float>> walls;
    };
    View Look() const;

    engine::Engine* engine_;
    PlayerLimits hand_;
    LateSight<View> eyes_;
    float gravity_ = 0.0f;   // learned: how fast the fall speeds up
    float lift_ = 0.0f;      // learned: the speed a tap gives
    std::vector<double> myTaps_;
    int taps_ = 0;
    std::optional<engine::Vector2> tappedAt_;
};
