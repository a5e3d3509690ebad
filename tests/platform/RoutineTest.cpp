/*
 * Tests coroutine routines that belong to a component: when each kind of wait resumes, in what
 * order, and what ends a routine. StartRoutine runs the code up to its first wait before
 * returning, and each later Frame resumes the routines whose wait is over, in the phase that wait
 * belongs to. Most checks count steps, so they have to allow for that first step as well as for
 * the frames. Stopping, deactivating or removing the owner ends its routines, and the tests also
 * do this from inside a running step or condition.
 */
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Host : Component {
    std::vector<std::string> log;
    void OnUpdate() override { log.push_back("update"); }
    void OnLateUpdate() override { log.push_back("late"); }
};

struct RoutineTest : ::testing::Test {
    Engine engine;
    // Declared after engine because its initializer uses it; members are built in order of
    // declaration.
    Host* host = engine.CreateObject("host").AddComponent<Host>();
};

// Logs one line at the start and one for each resume, so with enough steps the log size is 1 plus
// the number of resumes. The log is held by reference and must exist as long as the routine can
// still resume.
Routine Steps(std::vector<std::string>& log, float wait, int count) {
    for (int i = 0; i < count; ++i) {
        log.push_back("step" + std::to_string(i));
        co_await Wait(wait);
    }
    log.push_back("end");
}

TEST_F(RoutineTest, TheFirstStepRunsInsideTheStartingCall) {
    std::vector<std::string> log;
    host->StartRoutine(Steps(log, 1.0f, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"step0"}));
}

TEST_F(RoutineTest, WaitResumesInTheFirstFrameWithEnoughGameTime) {
    std::vector<std::string> log;
    host->StartRoutine(Steps(log, 0.1f, 3));
    engine.Frame(0.05);
    EXPECT_EQ(log.size(), 1u);
    // Two frames of 0.05 s make up the 0.1 s wait; reaching it exactly is enough.
    engine.Frame(0.05);
    EXPECT_EQ(log.size(), 2u);
    engine.Frame(0.1);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(RoutineTest, ShortAndZeroWaitsStepOncePerFrameAndNeverInTheSameFrame) {
    for (float wait : {0.0f, -1.0f, 0.001f}) {
        std::vector<std::string> log;
        host->StartRoutine(Steps(log, wait, 100));
        EXPECT_EQ(log.size(), 1u) << wait;
        engine.Frame(0.5);  // a long frame still gives one step
        EXPECT_EQ(log.size(), 2u) << wait;
        engine.Frame(0.5);
        EXPECT_EQ(log.size(), 3u) << wait;
        // The log ends with this pass of the loop. Without the stop, the routine would write to it
        // during the next pass's frames.
        host->StopAllRoutines();
    }
}

TEST_F(RoutineTest, GameTimeWaitsStandStillAtScaleZeroWhileOtherWaitsRun) {
    int seconds = 0, unscaled = 0, frames = 0;
    // These lambdas capture nothing and take references as parameters. The lambda object dies with
    // the statement, while parameters live in the routine's own frame until it ends.
    host->StartRoutine([](int& n) -> Routine { for (;;) { co_await Wait(0.1f); ++n; } }(seconds));
    host->StartRoutine([](int& n) -> Routine { for (;;) { co_await WaitUnscaled(0.1f); ++n; } }(unscaled));
    host->StartRoutine([](int& n) -> Routine { for (;;) { co_await NextFrame(); ++n; } }(frames));
    engine.SetTimeScale(0.0f);
    engine.RunFrames(5, 0.1);
    EXPECT_EQ(seconds, 0);
    EXPECT_EQ(unscaled, 5);
    EXPECT_EQ(frames, 5);
    engine.SetTimeScale(1.0f);
    engine.RunFrames(5, 0.1);
    EXPECT_EQ(seconds, 5);
}

TEST_F(RoutineTest, EndOfFrameResumesLaterInTheSameFrameAfterTheUpdates) {
    host->StartRoutine([](Host& h) -> Routine {
        co_await EndOfFrame();
        h.log.push_back("end of frame");
    }(*host));
    engine.Frame(0.01);
    EXPECT_EQ(host->log, (std::vector<std::string>{"update", "late", "end of frame"}));
}

TEST_F(RoutineTest, AfterPhysicsStepResumesOncePerStep) {
    int resumes = 0;
    host->StartRoutine([](int& n) -> Routine { for (;;) { co_await AfterPhysicsStep(); ++n; } }(resumes));
    engine.Frame(0.01);
    EXPECT_EQ(resumes, 0);
    engine.Frame(0.01);
    EXPECT_EQ(resumes, 1);
    engine.Frame(0.1);
    // A physics step covers 0.02 s: the first frame of 0.01 s reaches none, the second completes
    // one, and 0.1 s holds five more, giving 6.
    EXPECT_EQ(resumes, 6);
}

TEST_F(RoutineTest, UntilChecksOncePerFrame) {
    bool ready = false;
    int checks = 0;
    bool done = false;
    host->StartRoutine([](bool& r, int& c, bool& d) -> Routine {
        co_await Until([&] { ++c; return r; });
        d = true;
    }(ready, checks, done));
    engine.RunFrames(3, 0.01);
    // One check in each frame and none in the starting call, which would have made it 4.
    EXPECT_EQ(checks, 3);
    ready = true;
    engine.Frame(0.01);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, AStopEndsRunningRoutinesButNotOneStartedAfterItInTheSameCall) {
    std::vector<std::string> oldLog, newLog;
    host->StartRoutine(Steps(oldLog, 0.01f, 10));
    host->StopAllRoutines();
    host->StartRoutine(Steps(newLog, 0.01f, 10));
    engine.RunFrames(3, 0.02);
    EXPECT_EQ(oldLog.size(), 1u);
    // The first step in the starting call and one in each of three frames. The stop above covers
    // only what was running at that moment.
    EXPECT_EQ(newLog.size(), 4u);
}

TEST_F(RoutineTest, AStopFromInsideARoutineLetsItFinishItsStep) {
    std::vector<std::string> log;
    host->StartRoutine(Steps(log, 0.01f, 10));
    host->StartRoutine([](Host& h, std::vector<std::string>& l) -> Routine {
        co_await NextFrame();
        // Steps was started first, so it has already logged step1 in this frame. The stop ends
        // both routines, but this one runs on to its next wait and is not resumed from there.
        h.StopAllRoutines();
        l.push_back("rest of the step");
        co_await NextFrame();
        l.push_back("never");
    }(*host, log));
    engine.RunFrames(3, 0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"step0", "step1", "rest of the step"}));
}

// Reports through the pointer that a routine's locals were destroyed, even though the routine did
// not run to its end.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

TEST_F(RoutineTest, RoutinesEndWithTheirObjectAndTheirLocalsAreDestroyed) {
    bool destroyed = false;
    bool resumed = false;
    host->StartRoutine([](bool& d, bool& r) -> Routine {
        Guard g{&d};
        co_await Wait(1.0f);
        r = true;
    }(destroyed, resumed));
    engine.Destroy(&host->Object());
    engine.Frame(0.01);
    EXPECT_TRUE(destroyed);
    engine.RunFrames(100, 0.02);
    EXPECT_FALSE(resumed);
}

TEST_F(RoutineTest, DeactivatingAnObjectEndsItsRoutines) {
    std::vector<std::string> log;
    host->StartRoutine(Steps(log, 0.01f, 10));
    // Ending the routines is part of deactivation itself, so switching the object back on before
    // any frame does not revive them.
    host->Object().SetActive(false);
    host->Object().SetActive(true);
    engine.RunFrames(3, 0.02);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(RoutineTest, RoutinesResumingInOneFrameKeepTheirStartingOrder) {
    std::vector<std::string> order;
    SceneObject& other = engine.CreateObject("other");
    auto* second = other.AddComponent<Host>();
    auto note = [](std::vector<std::string>& o, std::string id) -> Routine {
        for (int i = 0; i < 2; ++i) {
            co_await Wait(0.05f);
            o.push_back(id);
        }
    };
    // The owner created later starts its routine first, so the expected b, a, c proves that the
    // order follows the StartRoutine calls and not the objects.
    second->StartRoutine(note(order, "b"));
    host->StartRoutine(note(order, "a"));
    second->StartRoutine(note(order, "c"));
    engine.RunFrames(2, 0.05);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c", "b", "a", "c"}));
}

TEST_F(RoutineTest, AReferencedObjectRemovedDuringAWaitReadsAsNoObject) {
    SceneObject& copy = engine.CreateObject("copy");
    int steps = 0;
    host->StartRoutine([](Ref<SceneObject> target, int& n) -> Routine {
        while (target) {
            ++n;
            co_await NextFrame();
        }
    }(&copy, steps));
    engine.Destroy(&copy, 0.05f);
    engine.RunFrames(10, 0.02);
    // One step at the start, then one in each frame at 0.02, 0.04 and 0.06 s. The delay of 0.05 s
    // runs out in the third frame, but the object can still be read until that frame ends; the
    // fourth finds it gone.
    EXPECT_EQ(steps, 4);
}

// The jackpot's growing pauses: from 0.01 s, a fifth longer each draw, until the pause reaches 1 s.
TEST_F(RoutineTest, GrowingPausesTakeAtLeastTheirSum) {
    int draws = 0;
    bool done = false;
    host->StartRoutine([](int& d, bool& finished) -> Routine {
        float wait = 0.01f;
        while (wait < 1.0f) {
            // Grows before it waits, so the first pause is 0.012 s. After 25 draws it is about
            // 0.954 s, still below 1, so a 26th pause of about 1.145 s follows.
            wait += wait / 5.0f;
            ++d;
            co_await Wait(wait);
        }
        finished = true;
    }(draws, done));
    int frames = 0;
    while (!done && frames < 10000) {
        engine.Frame(1.0 / 60.0);
        ++frames;
    }
    EXPECT_EQ(draws, 26);
    // 6.8085 s is the sum of the 26 pauses. Each wait ends on a whole frame, so the real time can
    // only be longer.
    EXPECT_GE(frames / 60.0, 6.8085);
}

TEST_F(RoutineTest, DelayedAndRepeatingCallsFollowGameTimeAndEndWithTheirComponent) {
    int later = 0, repeats = 0;
    host->CallLater([&] { ++later; }, 3.0f);
    host->CallRepeating([&] { ++repeats; }, 5.0f, 2.0f);
    host->StopAllRoutines();  // does not touch calls
    engine.RunFrames(29, 0.1);
    EXPECT_EQ(later, 0);
    engine.Frame(0.1);
    EXPECT_EQ(later, 1);
    engine.RunFrames(20, 0.1);  // 5 s
    EXPECT_EQ(repeats, 1);
    engine.RunFrames(40, 0.1);  // 9 s
    // The first repeat comes at 5 s and the next at 7 s and 9 s, so the second number is the
    // interval and not a second delay.
    EXPECT_EQ(repeats, 3);
    engine.SetTimeScale(0.0f);
    engine.RunFrames(100, 0.1);
    EXPECT_EQ(repeats, 3);
    engine.SetTimeScale(1.0f);
    engine.Destroy(host);
    engine.RunFrames(100, 0.1);
    EXPECT_EQ(repeats, 3);
    EXPECT_EQ(later, 1);
}

// A routine that notes every step until it is ended.
Routine Ticks(int& n) {
    for (;;) {
        // Waits before it counts, so starting the routine adds nothing and n equals the number of
        // resumes.
        co_await NextFrame();
        ++n;
    }
}

TEST_F(RoutineTest, ARoutineEndedByAnEarlierOneInTheSamePassDoesNotResume) {
    struct Case {
        const char* how;
        std::function<void(Engine&, Host&)> end;
    };
    const std::vector<Case> cases = {
        {"its routines stopped", [](Engine&, Host& h) { h.StopAllRoutines(); }},
        {"its object deactivated", [](Engine&, Host& h) { h.Object().SetActive(false); }},
        {"its object removed", [](Engine& e, Host& h) { e.Destroy(&h.Object()); }},
        {"its component removed", [](Engine& e, Host& h) { e.Destroy(&h); }},
    };
    for (const Case& c : cases) {
        Engine local;
        Host* first = local.CreateObject("first").AddComponent<Host>();
        Host* second = local.CreateObject("second").AddComponent<Host>();
        int ticks = 0;
        bool ended = false;
        // Started before the second host's routine, so it resumes first and ends the other one
        // while that is already due in the same frame.
        first->StartRoutine([](Engine& e, Host& other, const Case& how, bool& done) -> Routine {
            co_await NextFrame();
            how.end(e, other);
            done = true;
        }(local, *second, c, ended));
        RoutineHandle handle = second->StartRoutine(Ticks(ticks));
        local.Frame(0.02);
        EXPECT_TRUE(ended) << c.how;
        EXPECT_EQ(ticks, 0) << c.how;
        EXPECT_TRUE(handle.Done()) << c.how;
        local.RunFrames(3, 0.02);
        EXPECT_EQ(ticks, 0) << c.how;
    }
}

TEST_F(RoutineTest, RoutinesStartedFromAStepOrAConditionRunTheirFirstStepAndWaitForTheNextFrame) {
    // Enough of them that the engine's own records have to move while the starting code runs.
    constexpr int kStarted = 64;
    for (bool fromCondition : {false, true}) {
        Engine local;
        Host* h = local.CreateObject("h").AddComponent<Host>();
        int firstSteps = 0, laterTicks = 0, starterSteps = 0;
        auto startMany = [&] {
            for (int i = 0; i < kStarted; ++i)
                h->StartRoutine([](int& first, int& later) -> Routine {
                    ++first;
                    for (;;) {
                        co_await NextFrame();
                        ++later;
                    }
                }(firstSteps, laterTicks));
        };
        h->StartRoutine([](bool cond, std::function<void()> start, int& steps) -> Routine {
            co_await NextFrame();
            // The same call is made either from the routine's own step or from inside the engine's
            // check of a condition. Both happen while the engine is going through its routines.
            if (cond)
                co_await Until([&] { start(); return true; });
            else
                start();
            for (;;) {
                ++steps;
                co_await NextFrame();
            }
        }(fromCondition, startMany, starterSteps));
        local.Frame(0.02);
        if (fromCondition) local.Frame(0.02);  // the condition is first checked a frame later
        EXPECT_EQ(firstSteps, kStarted) << fromCondition;
        // Routines started during a pass have run their first step but must not be resumed in that
        // same pass.
        EXPECT_EQ(laterTicks, 0) << fromCondition;
        EXPECT_EQ(starterSteps, 1) << fromCondition;
        local.Frame(0.02);
        EXPECT_EQ(laterTicks, kStarted) << fromCondition;
        EXPECT_EQ(starterSteps, 2) << fromCondition;
    }
}

TEST_F(RoutineTest, AnUntilConditionThatStopsItsOwnRoutineEndsIt) {
    bool resumed = false;
    RoutineHandle handle = host->StartRoutine([](Host& h, bool& r) -> Routine {
        // Returning true after the stop must not resume the routine: the stop wins over the
        // fulfilled condition.
        co_await Until([&h] { h.StopAllRoutines(); return true; });
        r = true;
    }(*host, resumed));
    engine.RunFrames(3, 0.02);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(handle.Done());
}

// One routine going through every kind of wait, while another that waited for the end of the
// frame stops itself there: no phase may be skipped for want of a waiting routine.
TEST_F(RoutineTest, ARoutineMovingBetweenKindsOfWaitResumesInEachPhase) {
    std::vector<std::string> log;
    auto note = [&](const char* step) { log.push_back(std::string(step) + "@" + std::to_string(engine.FrameCount())); };
    Host* quitter = engine.CreateObject("quitter").AddComponent<Host>();
    quitter->StartRoutine([](Host& q, std::vector<std::string>& l) -> Routine {
        co_await EndOfFrame();
        q.StopAllRoutines();
        co_await EndOfFrame();
        l.push_back("never");
    }(*quitter, log));
    RoutineHandle handle = host->StartRoutine([](std::function<void(const char*)> n) -> Routine {
        n("start");
        co_await NextFrame();
        n("next frame");
        co_await EndOfFrame();
        n("end of frame");
        co_await AfterPhysicsStep();
        n("physics step");
        co_await Wait(0.03f);
        n("wait");
        co_await WaitUnscaled(0.01f);
        n("unscaled wait");
        co_await Until([] { return true; });
        n("until");
        co_await EndOfFrame();
        n("end of frame again");
    }(note));
    engine.RunFrames(8, 0.02);  // one physics step a frame
    // The end of frame is reached within frame 1, but that frame's physics is already over, so the
    // step comes in frame 2. The 0.03 s wait needs two frames of 0.02 s, to frame 4. The next two
    // waits take a frame each, and the last end of frame again falls in the frame that started the
    // wait.
    EXPECT_EQ(log, (std::vector<std::string>{"start@0", "next frame@1", "end of frame@1", "physics step@2",
                                             "wait@4", "unscaled wait@5", "until@6", "end of frame again@6"}));
    EXPECT_TRUE(handle.Done());
}

TEST_F(RoutineTest, AnErrorInAStepLeavesTheFrameAndEndsOnlyThatRoutine) {
    int ticks = 0;
    host->StartRoutine(Ticks(ticks));
    RoutineHandle failing = host->StartRoutine([]() -> Routine {
        co_await NextFrame();
        co_await NextFrame();
        throw std::runtime_error("broken step");
    }());
    engine.Frame(0.02);
    EXPECT_FALSE(failing.Done());
    EXPECT_THROW(engine.Frame(0.02), std::runtime_error);
    EXPECT_TRUE(failing.Done());
    engine.RunFrames(2, 0.02);
    // The exception left the second frame after Ticks, started first, had already counted 2. The
    // two frames after the error add 2 more, so the other routine was not harmed.
    EXPECT_EQ(ticks, 4);
}

}  // namespace
