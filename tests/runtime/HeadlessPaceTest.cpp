#include "support/FakeServer.h"
#include "support/ScratchDir.h"

#include "platform/core/Engine.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/runtime/HeadlessPace.h"
#include "platform/services/CloudServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace {

using namespace engine;
using namespace std::chrono_literals;
using testsupport::FakeServer;

struct PaceCase {
    const char* name;
    FakeServer::Kind kind;
    bool answered;   // the check completes during the run
    bool available;  // …and finds the server there
    bool spent;      // the pace gave up waiting
};

void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

struct HeadlessPaceTest : ::testing::TestWithParam<PaceCase> {
    void SetUp() override { MainThreadQueue::Clear(); }
    void TearDown() override {
        MainThreadQueue::Clear();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir = testsupport::TestScratchDir("headless-pace");
};

// The game asks the server in its tenth frame and runs three seconds of game time, one headless
// frame after another. A server slow by half a second (some thirty frames at the wall clock's
// pace, thousands at a headless run's) answers in the frame after the ask: the clock stood still
// meanwhile. One not listening fails as quickly. A silent one holds the clock until the budget is
// spent: the run then reaches its end with the answer still owed.
TEST_P(HeadlessPaceTest, TheClockWaitsForAnAnswerOwedAndNoLongerThanItsBudget) {
    const PaceCase& c = GetParam();
    const auto budget = c.kind == FakeServer::Kind::Silent ? std::chrono::milliseconds(300) : std::chrono::milliseconds(20000);
    std::unique_ptr<CloudServices> services;
    FakeServer server(c.kind, 500ms);  // after the services: it closes first
    ASSERT_FALSE(server.Url().empty());
    services = MakeCloudServices(server.Url(), dir);
    HeadlessPace pace([&] { return services->RequestsInFlight(); }, budget);

    Engine engine;
    const double step = 1.0 / 60.0;
    Task<DependencyStatus> check;
    double askedAt = -1.0, answeredAt = -1.0;
    for (int frame = 1; frame <= 180; ++frame) {
        pace.BeforeFrame();
        engine.Frame(step);
        if (frame == 10) {
            check = services->CheckAndFixDependenciesAsync();
            askedAt = engine.GameTime();
        }
        if (answeredAt < 0.0 && frame > 10 && check.IsCompleted()) answeredAt = engine.GameTime();
    }

    EXPECT_NEAR(engine.GameTime(), 3.0, 1e-6) << "the run went on to its end";
    EXPECT_EQ(pace.Spent(), c.spent);
    ASSERT_EQ(check.IsCompleted(), c.answered);
    if (!c.answered) {
        EXPECT_EQ(services->RequestsInFlight(), 1) << "the silent server's answer was owed all along";
        return;
    }
    EXPECT_LE(answeredAt - askedAt, step + 1e-9) << "the answer came in the frame after the ask";
    EXPECT_EQ(check.Result() == DependencyStatus::Available, c.available);
    EXPECT_EQ(services->RequestsInFlight(), 0);
}

INSTANTIATE_TEST_SUITE_P(Servers, HeadlessPaceTest,
                         ::testing::Values(PaceCase{"Slow", FakeServer::Kind::Slow, true, true, false},
                                           PaceCase{"NotListening", FakeServer::Kind::Gone, true, false, false},
                                           PaceCase{"Silent", FakeServer::Kind::Silent, false, false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// The pace by a clock of the test's own, one second on at every look at what is owed: each
// request holds the clock until it is answered, and the budget is for all the waits of a run
// together. Once it is spent the run waits for nothing more.
TEST(HeadlessPace, EveryRequestIsWaitedForUntilTheWaitsTogetherSpendTheBudget) {
    std::chrono::steady_clock::time_point now{};
    int looks = 0;
    int owed = 0;
    int answerAfter = 0;  // looks
    HeadlessPace pace(
        [&] {
            now += 1s;
            if (owed > 0 && ++looks >= answerAfter) owed = 0;
            return owed;
        },
        20s, [&] { return now; });
    const auto ask = [&](int after) {
        owed = 1;
        looks = 0;
        answerAfter = after;
        pace.BeforeFrame();
        return looks;
    };
    EXPECT_EQ(ask(5), 5);
    EXPECT_EQ(owed, 0) << "answered after five seconds";
    EXPECT_EQ(ask(8), 8);
    EXPECT_FALSE(pace.Spent());
    // Some nine seconds of the twenty are left for a server that does not answer.
    const int silentLooks = ask(1000);
    EXPECT_GE(silentLooks, 9);
    EXPECT_LE(silentLooks, 11);
    EXPECT_EQ(owed, 1);
    EXPECT_TRUE(pace.Spent());
    EXPECT_EQ(ask(2), 0) << "a spent budget waits for nothing";
}

// A stop asked for (SIGTERM while a server is silent) ends a wait at once, and the budget stays.
TEST(HeadlessPace, AStopEndsAWait) {
    HeadlessPace silent([] { return 1; }, 20s);
    bool stopAsked = false;
    int stopLooks = 0;
    silent.BeforeFrame([&] { return stopAsked = ++stopLooks == 5; });
    EXPECT_TRUE(stopAsked) << "the wait ended for the stop";
    EXPECT_FALSE(silent.Spent());
}

}  // namespace
