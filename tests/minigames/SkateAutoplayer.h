#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Vector2.h"
#include "platform/input/InputScript.h"

#include "HumanLimits.h"

#include <cstdint>
#include <string>
#include <vector>

// Plays the skate runner as a person can. Once a frame it looks at the screen: where the turtle
// is drawn, where the tiles are, whether the Start button, the pads or the board show. It knows
// nothing else: no speeds, no gravity, no jump strength, nothing off screen. Those it learns by
// watching: how the tiles move between two sightings, how the turtle falls, how fast a jump or a
// drop sends it. It decides on what it saw `lag` seconds ago, carried forward by what it has
// learnt and by what its own hands did since, and plays only by tapping Start and the two pads,
// every tap off its aim by a random error, as an input file would hold them.
//
// It first tries a jump and a drop while the road is clear, as a player getting the feel does.
// Its plan: try doing nothing, a jump or a drop now, each followed by one more jump or drop at
// some later moment, run each forward in its own picture of the world, and take the first step of
// the one that stays clear longest, and of those the one that keeps farthest from the tiles.
class SkateAutoplayer {
public:
    using Limits = HumanLimits::Limits;

    SkateAutoplayer(engine::Engine& engine, engine::InputPlayer& input, Limits limits, std::uint32_t seed,
                    double startAt = 0.5);

    // Before the frame that ends at `now`: decides and adds its actions for that frame.
    void Act(double now);
    // After that frame: what the screen shows now.
    void Look(double now);

    const std::vector<std::string>& Lines() const { return hand_.Lines(); }
    // A key the player presses at `now`, queued as the rest.
    void PressKey(double now, const std::string& name) { hand_.Key(now, name); }

private:
    struct Box {
        const void* id;
        engine::Vector2 at;
        engine::Vector2 half;
    };
    struct Sight {
        double t = 0;
        bool turtleSeen = false;
        engine::Vector2 turtle{};  // the drawn turtle's centre
        engine::Vector2 half{};
        bool startShown = false;
        bool padsShown = false;
        std::vector<Box> tiles;
    };
    enum class Move { None, Jump, Drop };
    struct Press {
        double at;
        Move move;
    };
    struct Model {
        float gravity = 20.0f;  // first guesses, put right by watching
        float jumpSpeed = 12.0f;
        float dropChange = 5.0f;
        float dropSeconds = 0.15f;  // how long a drop lets it through things: a cautious feel
        float road = 0.0f;  // the drawn turtle's bottom when it rides
        bool roadKnown = false;
    };
    struct State {
        float y, vy;
        int jumps;
        float phaseLeft;
    };
    struct Outcome {
        double survives;
        float margin;
    };

    const Sight* Before(const Sight& s, double seconds) const;
    float TileSpeed(const Sight& now, const Box& tile) const;
    Outcome Simulate(State s, double from, const Sight& seen, const std::vector<Press>& presses) const;
    void Learn();

    engine::Engine* engine_;
    HumanLimits hand_;
    double startAt_;
    Sightings<Sight> sights_;
    Model model_;
    std::vector<Press> mine_;  // what its hands did, and when
    engine::Vector2 startButton_{}, jumpPad_{}, dropPad_{};
    int jumpsLeft_ = 2;        // as it counts them: spent on jumps, back on landing
    double lastDecide_ = -1.0;
    double startTapped_ = -1e9;
    // A person tries the controls once while the road is clear: a jump, and a drop at its top.
    int practice_ = 0;  // 0 not yet, 1 jumped, 2 dropped
    std::vector<float> gravityGuesses_;
    std::vector<float> jumpGuesses_;  // heights of jumps from the road
};
