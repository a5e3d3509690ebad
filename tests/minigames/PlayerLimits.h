#pragma once

// What a person can do at a phone, for autoplayers that must play as one: they see the game
// late, aim with a shaking finger that travels at a finite speed, and tap only so fast. An
// autoplayer hands each frame's view to `See`, decides from `Seen` (the view of `lag` seconds
// ago), and acts only through Tap, Down, MoveTo and Up, which queue the pointer events an input
// file would queue.
#include "platform/core/Vector2.h"
#include "platform/input/InputSystem.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <random>

struct PlayerSettings {
    double lag = 0.2;                 // seconds between seeing and acting on it
    float fingerSpeed = 3000.0f;      // screen pixels per second
    float aimSigma = 0.03f;           // aim error, a fraction of the screen's width (normal)
    double tapsPerSecond = 8.0;
    static PlayerSettings Unhampered() { return {0.0, 1e9f, 0.0f, 8.0}; }
};

class PlayerLimits {
public:
    PlayerLimits(engine::InputSystem& input, PlayerSettings settings, std::uint64_t seed, engine::Vector2 screen,
                 engine::Vector2 fingerAt)
        : input_(&input), settings_(settings), noise_(seed), screen_(screen), finger_(fingerAt) {}

    const PlayerSettings& Settings() const { return settings_; }

    // --- acting. `now` is the game's clock; each returns false when a person could not do it yet.
    // A tap aimed at `aim` (screen pixels), once the finger has got there and the last tap is long enough ago.
    bool Tap(double now, engine::Vector2 aim);
    bool Down(double now, engine::Vector2 aim);
    // Drags the held finger towards `aim`, as far as it travels in `dt` seconds.
    void MoveTo(engine::Vector2 aim, double dt);
    void Up();
    engine::Vector2 Finger() const { return finger_; }
    double LastTap() const { return lastTap_; }

private:
    engine::Vector2 Shake(engine::Vector2 aim);
    // Moves the finger towards `target`; true once it is there.
    bool Travel(engine::Vector2 target, double now);

    engine::InputSystem* input_;
    PlayerSettings settings_;
    std::mt19937_64 noise_;
    engine::Vector2 screen_;
    engine::Vector2 finger_;
    double lastTap_ = -1e9;
    double lastMove_ = -1e9;
    bool held_ = false;
};

// The view a player acts on: what was on screen `lag` seconds ago. Views are kept as they are
// handed in, once a frame, so an autoplayer can also compare two of its own looks (speed).
template <class View>
class LateSight {
public:
    explicit LateSight(double lag) : lag_(lag) {}
    void See(double now, View view) {
        views_.push_back({now, std::move(view)});
        while (views_.size() > 2 && views_[1].time <= now - lag_ - 1.0) views_.pop_front();
    }
    // The latest view at least `lag` old (and the one `back` looks before it), or none yet.
    const View* Seen(double now, std::size_t back = 0, double* when = nullptr) const {
        for (std::size_t i = views_.size(); i-- > 0;) {
            if (views_[i].time > now - lag_ + 1e-9) continue;
            if (i < back) return nullptr;
            if (when) *when = views_[i - back].time;
            return &views_[i - back].view;
        }
        return nullptr;
    }

private:
    struct Timed {
        double time;
        View view;
    };
    double lag_;
    std::deque<Timed> views_;
};
