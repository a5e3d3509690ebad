#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Vector2.h"
#include "platform/input/InputScript.h"

#include "HumanLimits.h"

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

// Plays the food catch as a person can. Once a frame it looks at what is drawn inside the
// camera's view (the turtle and every falling food, soap and coin, with their drawn sizes) and
// knows nothing else: no speeds, no tuning, nothing above the view. It decides on what it saw
// `lag` seconds ago, estimating each item's fall from two of its own sightings and the pull of
// gravity from three, and plays only through its hand: one press on the kitchen, then moves.
// Its plan, every frame: go where the most food and coins will land soon, but never be under a
// soap when it comes down, nor pass under one on the way.
class FoodCatchAutoplayer {
public:
    using Limits = HumanLimits::Limits;

    // Starts playing (the press) at `startAt` seconds after the scene opened.
    FoodCatchAutoplayer(engine::Engine& engine, engine::InputPlayer& input, Limits limits, std::uint32_t seed,
                        double startAt = 0.5);

    // Before the frame that ends at `now`: decides and adds its actions for that frame.
    void Act(double now);
    // After that frame: what the screen shows now.
    void Look(double now);

    const std::vector<std::string>& Lines() const { return hand_.Lines(); }

private:
    struct Item {
        const void* id;  // which item it is, as the eye follows it
        engine::Vector2 at;
        engine::Vector2 half;
        bool soap;
    };
    struct Sight {
        double t = 0;
        bool turtleSeen = false;
        engine::Vector2 turtle{};
        engine::Vector2 turtleHalf{};
        float viewHalfWidth = 0;
        std::vector<Item> items;
    };
    // An item on its way down: where it will be over the bowl, when, and for how long.
    struct Landing {
        float x, halfWidth;
        double from, to;  // seconds from now while it overlaps the bowl's height
        bool soap;
    };

    std::vector<Landing> Predict(const Sight& seen, const Sight& before, double now) const;
    float Choose(const std::vector<Landing>& landings, float from, float lo, float hi, float bowl) const;
    float FingerWorldX(double t) const;

    engine::Engine* engine_;
    HumanLimits hand_;
    double startAt_;
    Sightings<Sight> sights_;
    float gravity_ = 0;  // learnt from watching items fall
    std::vector<float> guesses_;
    std::deque<std::pair<double, float>> fingerPath_;  // where its own finger was, in world x
    float offset_ = 0;         // turtle x minus finger x, seen once the drag has begun
    bool offsetKnown_ = false;
    float target_ = 0;
    float aimError_ = 0;
    double lastAct_ = 0;
};
