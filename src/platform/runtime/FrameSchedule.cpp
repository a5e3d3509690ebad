/*
 * Remembers when the last active frame began and derives from it how long the loop may wait before
 * the next one.
 */
#include "platform/runtime/FrameSchedule.h"

#include <algorithm>

namespace engine {

void FrameSchedule::FrameDone(double start, bool drewChange, bool input) {
    // The first frame counts as active whatever it drew, so the quiet time runs from it and not
    // from 0.
    if (drewChange || input || !started_) lastActive_ = start;
    started_ = true;
}

bool FrameSchedule::AtRest(double now, const Engine::Due& due) const {
    return started_ && !due.nextFrame && now - lastActive_ >= kQuietSeconds;
}

double FrameSchedule::Interval(double now, double pace, const Engine::Due& due, float timeScale) const {
    if (!AtRest(now, due)) return pace;
    double until = due.realSeconds;
    // At time scale 0 game time stands still: nothing timed in it comes due.
    if (timeScale > 0.0f) until = std::min(until, due.gameSeconds / static_cast<double>(timeScale));
    // At a pace of 0.016, a routine due in 0.1 s gives 0.101 and one due in 5 s gives 0.3. A pace
    // above the ceiling raises the upper bound, which clamp needs to be no lower than the lower
    // one.
    return std::clamp(until + kDueSlack, pace, std::max(pace, kRestCeiling));
}

}  // namespace engine
