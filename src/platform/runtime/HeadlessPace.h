#pragma once

#include <chrono>
#include <functional>

namespace engine {

// How a headless run keeps time: one fixed step a frame, as fast as the machine goes, except that
// the next frame waits while an answer from outside (a server's) is owed. The run thus waits for
// a server in game time: an answer arrives in the frame after the one that asked, on any machine
// and under any load, and a test need not run at the wall clock's pace to see it.
// A run waits `budget` of wall time at most, all its waits together, so a server that never
// answers, or one whose every request runs into a timeout, costs a run that much and no more.
// Once it is spent the run waits no longer: it goes on as fast as it can, the answers landing
// whenever they come.
class HeadlessPace {
public:
    // More than one request to the server may take (5 s to connect, 15 s in all), so a failing
    // server's answer is waited for too and lands in the same frame on every run; a healthy
    // server's answers take milliseconds in all.
    static constexpr std::chrono::seconds kBudget{20};
    // Answers owed; called from the main thread, between frames.
    using Owed = std::function<int()>;
    // True when the run is asked to stop: a wait ends at once for it.
    using Stop = std::function<bool()>;
    using Now = std::function<std::chrono::steady_clock::time_point()>;

    // `now` is the wall clock the budget is spent by (a test's own).
    explicit HeadlessPace(Owed owed, std::chrono::steady_clock::duration budget = kBudget,
                          Now now = std::chrono::steady_clock::now)
        : owed_(std::move(owed)), now_(std::move(now)), left_(budget), budget_(budget) {}

    // Before each frame: returns once nothing is owed, the budget is spent, or `stop` says so.
    void BeforeFrame(const Stop& stop = {});
    // Whether the budget ran out, and the run waits no longer.
    bool Spent() const { return spent_; }

private:
    Owed owed_;
    Now now_;
    std::chrono::steady_clock::duration left_;
    std::chrono::steady_clock::duration budget_;
    bool spent_ = false;
};

}  // namespace engine
