#include "support/ScratchDir.h"

#include "platform/core/Engine.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/runtime/HeadlessPace.h"
#include "platform/services/CloudServices.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace engine;
using namespace std::chrono_literals;

// A stand-in for turtle-cloud on a loopback port: it answers every request with a healthy 200
// after `delay`, or never (it reads and keeps the connection open until it is gone), or is not
// there at all (the port is closed before anyone asks).
class FakeServer {
public:
    enum class Kind { Slow, Silent, Gone };

    FakeServer(Kind kind, std::chrono::milliseconds delay) : kind_(kind), delay_(delay) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        if (kind == Kind::Gone) {
            ::close(listener_);
            listener_ = -1;
            return;
        }
        thread_ = std::thread([this] { Serve(); });
    }
    // Closed first, so a request still waiting on it fails at once instead of at libcurl's timeout.
    ~FakeServer() {
        stop_ = true;
        if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (const int c : clients_) ::shutdown(c, SHUT_RDWR);
        }
        if (thread_.joinable()) thread_.join();
        for (const int c : clients_) ::close(c);
        if (listener_ >= 0) ::close(listener_);
    }
    std::string Url() const { return port_ ? "http://127.0.0.1:" + std::to_string(port_) : ""; }

private:
    void Serve() {
        while (!stop_) {
            const int c = ::accept(listener_, nullptr, nullptr);
            if (c < 0) return;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                clients_.push_back(c);
            }
            std::string request;
            char buf[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            if (kind_ == Kind::Silent) continue;
            for (auto waited = 0ms; waited < delay_ && !stop_; waited += 10ms) std::this_thread::sleep_for(10ms);
            const std::string body = R"({"status":"ok"})";
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                                       std::to_string(body.size()) + "\r\n\r\n" + body;
            ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::shutdown(c, SHUT_WR);
        }
    }

    Kind kind_;
    std::chrono::milliseconds delay_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<int> clients_;
    std::thread thread_;
};

struct PaceCase {
    const char* name;
    FakeServer::Kind kind;
    bool answered;        // the check completes during the run
    bool available;       // …and finds the server there
    int boundRunsOut;     // times the pace gave up waiting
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
