#pragma once

#include "platform/core/Vector2.h"
#include "platform/input/InputScript.h"

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

// What holds every minigame's autoplayer to what a person can do: it reacts `lag` seconds late,
// its finger moves at most `maxSpeed` screen pixels a second, every aim point is off by a normal
// error of `aimError` screen widths, and presses come at most one per `tapGap`. It plays only by
// adding the actions an input file would hold to the input player, and keeps them as the lines of
// such a file, exact to the bit, so the run can be replayed through the program.
class HumanLimits {
public:
    struct Limits {
        double lag = 0.2;         // seconds between seeing and acting
        double maxSpeed = 3000;   // screen pixels a second
        double aimError = 0.03;   // standard deviation of an aim point, in screen widths
        double tapGap = 1.0 / 8;  // seconds between two presses at least
    };
    static Limits Human() { return {}; }
    static Limits Unhampered() { return {0.0, 3000, 0.0, 1.0 / 8}; }

    HumanLimits(engine::InputPlayer& input, Limits limits, std::uint32_t seed);

    const Limits& Get() const { return limits_; }
    // One aim error in screen pixels (0 when unhampered).
    float Noise();
    // A world point, as the main camera shows it, in canvas reference pixels (the input file's).
    static engine::Vector2 ToReference(engine::Vector2 world);
    // A screen pixel (bottom-left origin, as drawn) in canvas reference pixels.
    static engine::Vector2 ScreenToReference(engine::Vector2 screen);
    // Half the drawn size of an object's sprite: what the eye takes for its extent.
    static engine::Vector2 DrawnHalf(const engine::SceneObject& o);

    bool CanPress(double now) const { return now - lastPress_ >= limits_.tapGap; }
    bool Pressed() const { return pressed_; }
    engine::Vector2 Finger() const { return finger_; }

    // The pointer's own actions; Down and Tap wait for the tap gap (false when it is too soon).
    bool Down(double now, engine::Vector2 reference);
    void Up(double now);
    bool Tap(double now, engine::Vector2 reference);
    void Key(double now, const std::string& name);
    // Moves a held finger toward `aim`, as far as `seconds` at the finger's top speed reach.
    void MoveToward(double now, engine::Vector2 aim, double seconds);

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    void Queue(engine::InputAction::Kind kind, double at, engine::Vector2 reference);

    engine::InputPlayer* input_;
    Limits limits_;
    std::mt19937 random_;
    bool pressed_ = false;
    double lastPress_ = -1e9;
    engine::Vector2 finger_{};
    std::vector<std::string> lines_;
};

// What an autoplayer has seen, frame by frame, so that it acts on the sighting of `lag` ago.
template <class Sight>
class Sightings {
public:
    void Add(double t, Sight sight) { seen_.push_back({t, std::move(sight)}); }
    // The latest sighting made at or before `t`, or none.
    const Sight* At(double t) const {
        const Sight* best = nullptr;
        for (const auto& [when, s] : seen_)
            if (when <= t + 1e-9) best = &s;
        return best;
    }
    // Forgets what is older than `t`, keeping at least `keep` sightings.
    void ForgetBefore(double t, std::size_t keep) {
        while (seen_.size() > keep && seen_.front().first < t) seen_.pop_front();
    }
    std::size_t Size() const { return seen_.size(); }
    const Sight& operator[](std::size_t i) const { return seen_[i].second; }
    double TimeOf(std::size_t i) const { return seen_[i].first; }

private:
    std::deque<std::pair<double, Sight>> seen_;
};
