#pragma once

#include "HumanLimits.h"

#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Flies the jet as a person can. Once a frame it looks at what is drawn inside the view (the
// turtle, the walls and their gaps, the start hint) and it knows nothing else of the game: how
// fast the turtle falls and how high a tap lifts it it learns by watching. It decides on what it
// saw `lag` seconds ago, judges where the turtle is by now from two of its own sightings and its
// own taps since, and taps (through the input player, as an input file would) whenever the
// turtle has sunk far enough under the middle of the next gap.
class JetAutoplayer {
public:
    using Limits = HumanLimits::Limits;

    // Makes its first press `startAt` seconds after the scene opened.
    JetAutoplayer(engine::Engine& engine, engine::InputPlayer& input, Limits limits, std::uint32_t seed,
                  double startAt = 0.6);

    // Before the frame that ends at `now`: decides and adds its actions for that frame.
    void Act(double now);
    // After that frame: what the screen shows now.
    void Look(double now);

    // The actions so far, as the lines of an input file.
    const std::vector<std::string>& Lines() const { return hand_.Lines(); }
    int Taps() const { return tapCount_; }

private:
    struct Sight {
        double t = 0;
        bool turtleSeen = false;
        float x = 0, y = 0, half = 0;
        bool hintShown = false;
        // Walls in view, nearest first: the middle of the gap and the wall's far edge.
        std::vector<std::pair<float, float>> walls;
    };
    // The latest sighting at or before `t`, and the one `back` sightings before it.
    const Sight* SeenAt(double t, std::size_t back) const;
    bool TappedBetween(double from, double to) const;

    engine::Engine* engine_;
    HumanLimits hand_;
    double startAt_;
    Sightings<Sight> sights_;
    float gravity_ = 0;  // learnt: how fast the fall speeds up (negative)
    float lift_ = 0;     // learnt: the speed a tap gives
    std::vector<double> taps_;  // the last two seconds' taps
    int tapCount_ = 0;
    float aimError_[2] = {0, 0};
};
