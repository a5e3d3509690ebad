#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector2.h"
#include "platform/input/InputScript.h"

#include "HumanLimits.h"

#include <cstdint>
#include <string>
#include <vector>

// Plays the climber as a person can. It looks at the screen once a frame and remembers what was
// drawn inside the camera's view (where the turtle, the ledges, their snails and springs are); it
// knows nothing else of the game, no speeds, no tuning, nothing off screen. It decides on what it
// saw `lag` seconds ago, estimating speeds from two of its own sightings, and plays only by adding
// pointer actions to an input player, exactly the lines an input file would hold: a press on the
// turtle (the turtle then keeps its distance from the finger), then moves, its finger no faster than `maxSpeed` pixels a second, each aim point off by
// a random error. Its plan: while rising, pick the highest ledge it will come down on without a
// snail in the way, and be under it when the turtle gets there.
class ClimberAutoplayer {
public:
    using Limits = HumanLimits::Limits;
    static Limits Human() { return HumanLimits::Human(); }
    static Limits Unhampered() { return HumanLimits::Unhampered(); }

    // Starts playing (the first press) at `startAt` seconds after the scene opened.
    ClimberAutoplayer(engine::Engine& engine, engine::InputPlayer& input, Limits limits, std::uint32_t seed,
                      double startAt = 0.5);

    // Before the frame that ends at `now`: decides and adds its actions for that frame.
    void Act(double now);
    // After that frame: what the screen shows now.
    void Look(double now);

    // The actions so far, as the lines of an input file.
    const std::vector<std::string>& Lines() const { return hand_.Lines(); }

private:
    struct Ledge {
        const void* id;  // which ledge it is, as the eye follows it
        engine::Vector2 at;
        float halfWidth, halfHeight;
        bool snail;
        float snailHalfWidth;
        engine::Vector2 snailAt;
        float snailHalfHeight;
    };
    struct Sight {
        double t = 0;
        bool turtleSeen = false;
        engine::Vector2 turtle{};
        float turtleHalf = 0;
        bool hintShown = false;  // the start hint: the run has not started
        float viewHalfWidth = 0;
        std::vector<Ledge> ledges;
    };
    struct Plan {
        bool found = false;
        const void* ledge = nullptr;
        int side = 0;  // beside its snail: -1 left, 1 right, 0 the middle
        float x = 0;
    };

    Plan Choose(const Sight& now, const Sight& before, double ahead) const;

    engine::Engine* engine_;
    HumanLimits hand_;
    double startAt_;
    Sightings<Sight> sights_;
    float gravity_ = 0;  // learnt from watching the turtle fall
    std::vector<float> guesses_;
    double lastAct_ = 0;
    double lastPress_ = -1e9;
    float grab_ = 0;  // the turtle's x less the finger's when it pressed, as seen
    // The aim point of the current target and its own error, kept while the target stays.
    const void* aimLedge_ = nullptr;
    int aimSide_ = 0;
    float aimError_ = 0;
};
