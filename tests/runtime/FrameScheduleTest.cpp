/*
 * Checks how long the main loop may sleep between two frames. FrameDone tells the schedule when a
 * frame ran and whether it brought a change or input; AtRest and Interval then weigh that against
 * the current time and whatever is due next. Times are passed in as plain numbers, so the tests
 * wait for no real clock.
 */
#include "platform/runtime/FrameSchedule.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Infinity stands for nothing due: it is later than any finite wait, so it loses every comparison
// for the earlier one.
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kPace = 1.0 / 60.0;

Engine::Due Nothing() { return {.nextFrame = false, .gameSeconds = kNever, .realSeconds = kNever}; }

// A window whose last change was drawn in the frame at 10 s on its clock.
FrameSchedule ChangedAtTen() {
    FrameSchedule s;
    // The flags are, in order, whether the picture changed and whether input arrived.
    s.FrameDone(10.0, true, false);
    return s;
}

TEST(FrameScheduleTest, AtRestTheLoopSleepsUntilTheNextDueThingAndNoLonger) {
    struct Case {
        std::string what;
        double now;
        Engine::Due due;
        float timeScale;
        double pace;
        double interval;
    };
    // Game time is turned into real time before the slack is added: 0.1 s at a time scale of 0.5
    // is 0.2 s of waiting. The result stays between the pace and the ceiling, unless the pace
    // itself is slower than the ceiling.
    const double slack = FrameSchedule::kDueSlack, ceiling = FrameSchedule::kRestCeiling;
    auto due = [](double game, double real, bool next = false) { return Engine::Due{next, game, real}; };
    const std::vector<Case> cases = {
        {"just changed: the pace", 10.5, Nothing(), 1.0f, kPace, kPace},
        {"still long enough, nothing due: the ceiling", 11.0, Nothing(), 1.0f, kPace, ceiling},
        {"a routine due in 0.1 s of game time", 11.0, due(0.1, kNever), 1.0f, kPace, 0.1 + slack},
        {"at half speed game time comes due later", 11.0, due(0.1, kNever), 0.5f, kPace, 0.2 + slack},
        {"stopped game time never comes due", 11.0, due(0.1, kNever), 0.0f, kPace, ceiling},
        {"an unscaled wait counts even when stopped", 11.0, due(kNever, 0.05), 0.0f, kPace, 0.05 + slack},
        {"the earlier of the two", 11.0, due(0.2, 0.05), 1.0f, kPace, 0.05 + slack},
        {"due at once: the pace, never faster", 11.0, due(0.0, kNever), 1.0f, kPace, kPace},
        {"something every frame: the pace", 20.0, due(kNever, kNever, true), 1.0f, kPace, kPace},
        {"a hidden window at rest", 11.0, Nothing(), 1.0f, 0.25, ceiling},
        {"a pace slower than the ceiling is kept", 11.0, Nothing(), 1.0f, 0.5, 0.5},
        {"due far off: the ceiling", 11.0, due(30.0, kNever), 1.0f, kPace, ceiling},
    };
    for (const Case& c : cases) {
        const FrameSchedule s = ChangedAtTen();
        EXPECT_DOUBLE_EQ(s.Interval(c.now, c.pace, c.due, c.timeScale), c.interval) << c.what;
    }
}

TEST(FrameScheduleTest, ChangesAndInputKeepThePaceAndUnchangedFramesDoNot) {
    FrameSchedule s = ChangedAtTen();
    s.FrameDone(10.5, false, false);  // unchanged frames do not count as activity
    EXPECT_TRUE(s.AtRest(11.0, Nothing()));
    s.FrameDone(11.2, false, true);  // a tap that changed nothing yet
    // 0.9 s after the tap still counts as active, and 1.1 s after it no longer does.
    EXPECT_FALSE(s.AtRest(12.1, Nothing()));
    EXPECT_TRUE(s.AtRest(12.3, Nothing()));
    s.FrameDone(12.5, true, false);
    EXPECT_FALSE(s.AtRest(13.0, Nothing()));
    EXPECT_DOUBLE_EQ(s.Interval(13.0, kPace, Nothing(), 1.0f), kPace);
}

TEST(FrameScheduleTest, TheFirstFramesRunAtThePaceWhateverTheyDraw) {
    FrameSchedule s;
    // No frame has been reported yet, so even a late clock does not mean rest.
    EXPECT_FALSE(s.AtRest(100.0, Nothing()));
    s.FrameDone(0.0, false, false);
    EXPECT_FALSE(s.AtRest(0.5, Nothing()));
    // The quiet time runs from the first frame at 0.0, and its exact end already counts as rest.
    EXPECT_TRUE(s.AtRest(FrameSchedule::kQuietSeconds, Nothing()));
}

}  // namespace
