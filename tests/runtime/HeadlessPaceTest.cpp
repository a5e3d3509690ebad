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
    bool answered;     // the check completes during the run
    bool available;    // …and finds the server there
    int boundRunsOut;  // times the pace gave up waiting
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
// meanwhile. One not listening fails as quickly. A silent one holds the clock for the bound only,
// once: the run reaches its end with the answer still owed.
TEST_P(HeadlessPaceTest, TheClockWaitsForAnAnswerOwedAndNoLongerThanTheBound) {
    const PaceCase& c = GetParam();
    const auto bound = c.kind == FakeServer::Kind::Silent ? std::chrono::milliseconds(300) : std::chrono::milliseconds(20000);
    std::unique_ptr<CloudServices> services;
    FakeServer server(c.kind, 500ms);  // after the services: it closes first
    ASSERT_FALSE(server.Url().empty());
    services = MakeCloudServices(server.Url(), dir);
    HeadlessPace pace([&] { return services->RequestsInFlight(); }, bound);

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
    EXPECT_EQ(pace.GaveUp(), c.boundRunsOut);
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
                         ::testing::Values(PaceCase{"Slow", FakeServer::Kind::Slow, true, true, 0},
                                           PaceCase{"NotListening", FakeServer::Kind::Gone, true, false, 0},
                                           PaceCase{"Silent", FakeServer::Kind::Silent, false, false, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

// Each request holds the clock anew, a later one after an earlier one was answered too; and a stop
// asked for (SIGTERM while a server is silent) ends a wait at once rather than at the bound.
TEST(HeadlessPace, HoldsForEveryRequestInTurnAndLetsAStopThrough) {
    int owed = 0;
    int looks = 0;
    HeadlessPace pace(
        [&] {
            ++looks;
            // Each answer comes on the pace's third look at it.
            if (owed > 0 && looks % 3 == 0) --owed;
            return owed;
        },
        20s);
    for (int request = 0; request < 3; ++request) {
        owed = 1;
        pace.BeforeFrame();
        EXPECT_EQ(owed, 0) << "request " << request << " was waited for";
    }
    EXPECT_EQ(pace.GaveUp(), 0);

    HeadlessPace silent([] { return 1; }, 20s);
    bool stopAsked = false;
    int stopLooks = 0;
    silent.BeforeFrame([&] { return stopAsked = ++stopLooks == 5; });
    EXPECT_TRUE(stopAsked) << "the wait ended for the stop";
    EXPECT_EQ(silent.GaveUp(), 0) << "not by the bound";
}

}  // namespace
