#pragma once

#include "platform/core/Engine.h"

namespace engine {

// When the windowed loop runs its next frame. While something moves, or the player has just
// done something, it ticks at the pace (the screen's rate, or the hidden window's few ticks a
// second). Once the picture has stood still and no input came for a while, and the world waits
// for nothing that runs every frame, the home is at rest: the loop sleeps until the next timed
// routine, delayed call or removal is due, and at the longest kRestCeiling, so what per-frame hooks
// look at (a save write to retry, an ad that came in) is still seen a few times a second.
// Seconds are those of the loop's clock; nothing here reads a clock itself.
class FrameSchedule {
public:
    // Still this long (no new picture, no input) before the loop may sleep: an animation that
    // changes its picture at least this often keeps its pace.
    static constexpr double kQuietSeconds = 1.0;
    // Below the engine's longest frame, so a sleep at rest costs no game time.
    static constexpr double kRestCeiling = 0.3;
    // Waking a little after a due time, so the frame then finds it due.
    static constexpr double kDueSlack = 0.001;

    // After each frame, begun at `start`: whether it drew a new picture, and whether input came.
    void FrameDone(double start, bool drewChange, bool input);
    bool AtRest(double now, const Engine::Due& due) const;
    // Seconds from the start of the last frame to that of the next: never less than the pace.
    double Interval(double now, double pace, const Engine::Due& due, float timeScale) const;

private:
    double lastActive_ = 0.0;  // the start of the last frame that drew a change or had input
    bool started_ = false;
};

}  // namespace engine
