/*
 * Checks what NextDue reports to a caller that sleeps between frames: whether the next frame is
 * needed at once and, if not, how many seconds of game time and real time are left. The fixture
 * runs one frame so that its host has started; the tests then start routines, calls, removals and
 * loads and compare NextDue around frames of known length. The last test leaves the engine out and
 * checks which posts to MainThreadQueue call the wake hook. The queue and the time scale belong to
 * the whole process, so the tests put them back.
 */
#include "platform/core/Engine.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

constexpr double kFrame = 0.1;

struct Host : Component {};

struct EngineDueTest : ::testing::Test {
    Engine engine;
    Host* host = engine.CreateObject("host").AddComponent<Host>();

    void SetUp() override {
        MainThreadQueue::Clear();
        engine.Frame(kFrame);  // the host has started: nothing is due
    }
    void TearDown() override { MainThreadQueue::Clear(); }
};

// wait is taken by value because the coroutine keeps its own copy across frames; done stays a
// reference, so the caller's flag must outlive the routine.
Routine WaitThenMark(detail::WaitAwaiter wait, bool& done) {
    co_await wait;
    done = true;
}

Routine UntilThenMark(std::function<bool()> condition, bool& done) {
    co_await Until(std::move(condition));
    done = true;
}

TEST_F(EngineDueTest, AnIdleWorldWaitsForNothing) {
    const Engine::Due due = engine.NextDue();
    EXPECT_FALSE(due.nextFrame);
    EXPECT_EQ(due.gameSeconds, std::numeric_limits<double>::infinity());
    EXPECT_EQ(due.realSeconds, std::numeric_limits<double>::infinity());
}

TEST_F(EngineDueTest, TimedThingsComeDueAtTheirTimesAndTheEarliestCounts) {
    bool routineDone = false, laterDone = false, callDone = false;
    // The clock stands at 0.1 after SetUp, so the call is due at 0.4 and the routines at 0.6 and
    // 2.1. After frames of 0.3 and 0.2 the times left are 0.2 and then 1.5.
    host->StartRoutine(WaitThenMark(Wait(0.5f), routineDone));
    host->CallLater([&] { callDone = true; }, 0.3f);
    host->StartRoutine(WaitThenMark(Wait(2.0f), laterDone));
    EXPECT_NEAR(engine.NextDue().gameSeconds, 0.3, 1e-6);
    engine.Frame(0.3);
    EXPECT_TRUE(callDone);
    EXPECT_NEAR(engine.NextDue().gameSeconds, 0.2, 1e-6);
    EXPECT_FALSE(engine.NextDue().nextFrame);
    engine.Frame(0.2);
    EXPECT_TRUE(routineDone) << "woken when it said, the routine finds itself due";
    EXPECT_NEAR(engine.NextDue().gameSeconds, 1.5, 1e-6);
    // A delayed removal is due too.
    engine.Destroy(&engine.CreateObject("leaving"), 0.7f);
    EXPECT_NEAR(engine.NextDue().gameSeconds, 0.7, 1e-6);
}

TEST_F(EngineDueTest, AnUnscaledWaitIsDueInRealTimeAndARepeatingCallAtEachPeriod) {
    bool done = false;
    int calls = 0;
    host->StartRoutine(WaitThenMark(WaitUnscaled(0.4f), done));
    host->CallRepeating([&] { ++calls; }, 1.0f, 2.0f);
    // With the scale at 0 game time stands still, yet the repeating call still reports 1.0:
    // gameSeconds counts game time and is not divided by the scale.
    Time::SetTimeScale(0.0f);
    const Engine::Due due = engine.NextDue();
    EXPECT_NEAR(due.realSeconds, 0.4, 1e-6);
    EXPECT_NEAR(due.gameSeconds, 1.0, 1e-6);
    Time::SetTimeScale(1.0f);
    engine.Frame(1.0);
    EXPECT_TRUE(done);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(engine.NextDue().gameSeconds, 1.0 - Engine::kMaximumDeltaTime, 1e-6)
        << "a long frame counts as at most a third of a second of game time";
    EXPECT_EQ(engine.NextDue().realSeconds, std::numeric_limits<double>::infinity());
    for (int i = 0; i < 3; ++i) engine.Frame(0.3);
    EXPECT_EQ(calls, 1);
    // The call was due at 1.1. The long frame leaves the clock at about 0.433 and three frames of
    // 0.3 bring it to 1.333, where the call runs late. The next is due at 3.1, about 1.767 away,
    // because the period counts from the due time and not from the late run.
    const double firstDue = kFrame + 1.0;
    EXPECT_NEAR(engine.NextDue().gameSeconds, firstDue + 2.0 - Time::GameTimeExact(), 1e-6) << "the next period";
}

TEST_F(EngineDueTest, WhatRunsEveryFrameIsDueInTheNextOne) {
    struct Case {
        std::string what;
        std::function<void(bool&)> start;
    };
    const std::vector<Case> cases = {
        {"a routine waiting for the next frame", [&](bool& d) { host->StartRoutine(WaitThenMark(NextFrame(), d)); }},
        {"a routine waiting for the frame's end", [&](bool& d) { host->StartRoutine(WaitThenMark(EndOfFrame(), d)); }},
        {"a condition checked each frame", [&](bool& d) { host->StartRoutine(UntilThenMark([] { return true; }, d)); }},
        {"a new component's start", [&](bool& d) {
             d = true;
             engine.CreateObject("new").AddComponent<Host>();
         }},
        {"a removal at the frame's end", [&](bool& d) {
             d = true;
             engine.Destroy(&engine.CreateObject("gone"));
         }},
        {"a scene load", [&](bool& d) {
             d = true;
             engine.RegisterScene(1, "Other", [](Engine&) {});
             engine.LoadScene(1);
         }},
        {"an answer handed over by another thread", [&](bool& d) {
             std::thread([&d] { MainThreadQueue::Post([&d] { d = true; }); }).join();
         }},
    };
    for (const Case& c : cases) {
        bool done = false;
        c.start(done);
        EXPECT_TRUE(engine.NextDue().nextFrame) << c.what;
        engine.Frame(kFrame);
        EXPECT_TRUE(done) << c.what;
        // After this second frame nothing may be left due, which also hands the next case a quiet
        // engine.
        engine.Frame(kFrame);
        EXPECT_FALSE(engine.NextDue().nextFrame) << c.what << ": still due once done";
    }
}

TEST_F(EngineDueTest, WhatCannotStartYetAndALooseWaitAreNotWokenFor) {
    SceneObject& off = engine.CreateObject("off");
    off.SetActive(false);
    off.AddComponent<Host>();
    engine.Frame(kFrame);
    EXPECT_FALSE(engine.NextDue().nextFrame) << "a component on an inactive object starts once it is turned on";
    bool done = false;
    // Unlike Wait, WaitAtLeast reports no due time, so a sleeping caller is not woken for it. It
    // still counts game time: 0.1 after the first frame is too little for 0.2, and the second
    // frame reaches it.
    host->StartRoutine(WaitThenMark(WaitAtLeast(0.2f), done));
    EXPECT_EQ(engine.NextDue().gameSeconds, std::numeric_limits<double>::infinity());
    // Frame by frame it resumes when Wait would: in the first frame with enough game time.
    engine.Frame(kFrame);
    EXPECT_FALSE(done);
    engine.Frame(kFrame);
    EXPECT_TRUE(done);
}

TEST(MainThreadQueueWakeTest, OnlyAnotherThreadsPostWakesTheMainThread) {
    int wakes = 0;
    MainThreadQueue::SetWakeHook([&] { ++wakes; });
    MainThreadQueue::Post([] {});
    EXPECT_EQ(wakes, 0) << "the main thread posting is awake already";
    std::thread([] { MainThreadQueue::Post([] {}); }).join();
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(MainThreadQueue::Pending());
    MainThreadQueue::RunPending();
    EXPECT_FALSE(MainThreadQueue::Pending());
    // The hook refers to the local wakes, so it must be removed before the test ends. The post
    // after that has to leave the count at 1.
    MainThreadQueue::SetWakeHook(nullptr);
    std::thread([] { MainThreadQueue::Post([] {}); }).join();
    EXPECT_EQ(wakes, 1);
    MainThreadQueue::Clear();
}

}  // namespace
