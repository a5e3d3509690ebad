#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector2.h"
#include "platform/input/InputScript.h"

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

// Plays the climber as a person can. It looks at the screen once a frame and remembers what was
// drawn inside the camera's view (where the turtle, the ledges, their snails and springs are); it
// knows nothing else of the game, no speeds, no tuning, nothing off screen. It decides on what it
// saw `lag` seconds ago, estimating speeds from two of its own sightings, and plays only by adding
// pointer actions to an input player, exactly the lines an input file would hold: a press on the
// turtle, then moves, its finger no faster than `maxSpeed` pixels a second, each aim point off by
// a random error. Its plan: while rising, pick the highest ledge it will come down on without a
// snail in the way, and be under it when the turtle gets there.
class ClimberAutoplayer {
public:
    struct Limits {
        double lag = 0.2;         // seconds between seeing and acting
        double maxSpeed = 3000;   // screen pixels a second
        double aimError = 0.03;   // standard deviation of an aim point, in screen widths
        double tapGap = 1.0 / 8;  // seconds between two presses at least
    };
    static Limits Human() { return {}; }
    static Limits Unhampered() { return {0.0, 3000, 0.0, 1.0 / 8}; }

    // Starts playing (the first press) at `startAt` seconds after the scene opened.
    ClimberAutoplayer(engine::Engine& engine, engine::InputPlayer& input, Limits limits, std::uint32_t seed,
                      double startAt = 0.5);

    // Before the frame that ends at `now`: decides and adds its actions for that frame.
    void Act(double now);
    // After that frame: what the screen shows now.
    void Look(double now);

    // The actions so far, as the lines of an input file.
    const std::vector<std::string>& Lines() const { return lines_; }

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

    const Sight* SeenAt(double t) const;
    Plan Choose(const Sight& now, const Sight& before, double ahead) const;
    void Queue(engine::InputAction::Kind kind, double at, engine::Vector2 reference);
    engine::Vector2 ToReference(engine::Vector2 world) const;
    float Noise();

    engine::Engine* engine_;
    engine::InputPlayer* input_;
    Limits limits_;
    std::mt19937 random_;
    double startAt_;
    std::deque<Sight> sights_;
    float gravity_ = 0;  // learnt from watching the turtle fall
    std::vector<float> guesses_;
    bool pressed_ = false;
    double lastPress_ = -1e9;
    double lastAct_ = 0;
    engine::Vector2 finger_{};
    // The aim point of the current target and its own error, kept while the target stays.
    const void* aimLedge_ = nullptr;
    int aimSide_ = 0;
    float aimError_ = 0;
    std::vector<std::string> lines_;
};
