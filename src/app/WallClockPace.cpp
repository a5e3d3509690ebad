/*
 * Makes a headless run keep step with real time, or hold its clock for the cloud. The option
 * handler sets g_realtime, and StartWallClockPace reads it to choose between a subsystem that
 * sleeps in Draw and a hold on CloudAnswersOwed, so the options must have been read by then.
 */
#include "WallClockPace.h"

#include "platform/core/Engine.h"
#include "platform/core/Subsystem.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/CommandLine.h"
#include "platform/services/CloudServices.h"

#include <chrono>
#include <thread>

namespace {

bool g_realtime = false;

class WallClockPace final : public engine::Subsystem {
public:
    void Draw() override {
        using Clock = std::chrono::steady_clock;
        const auto now = Clock::now();
        if (started_) {
            const auto due = last_ + std::chrono::microseconds(16667);
            if (now < due) std::this_thread::sleep_until(due);
        }
        started_ = true;
        // Counting from the later of the two times forgives a slow frame: after one of 40 ms the
        // next is due 16.667 ms from now, with no burst of short frames to catch up.
        last_ = std::max(Clock::now(), last_ + std::chrono::microseconds(16667));
    }

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

// With no cloud services set, as in a replay, nothing is owed and the clock is not held.
int CloudAnswersOwed() {
    const engine::CloudServices* services = engine::DefaultCloudServices();
    return services ? services->RequestsInFlight() : 0;
}

}  // namespace

void InstallWallClockPaceOption() {
    engine::CommandLine::AddOption(
        {"--realtime", "", "run headless at the wall clock's pace (a server's answers take real time)",
         [](const std::string&) {
             g_realtime = true;
             return std::string();
         },
         "testing"});
}

void StartWallClockPace(engine::Engine& engine) {
    // At the wall clock's pace an answer takes as long as it does at a desk; otherwise the
    // clock waits for it.
    engine::Application::HoldHeadlessClockWhile(g_realtime ? nullptr : CloudAnswersOwed);
    if (g_realtime) engine.AddSubsystem<WallClockPace>();
}
