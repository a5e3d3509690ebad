#pragma once

#include <chrono>
#include <functional>

namespace engine {

// How a headless run keeps time: one fixed step a frame, as fast as the machine goes, except that
// the next frame waits while an answer from outside (a server's) is owed. The run thus waits for
// a server in game time: an answer arrives in the frame after the one that asked, on any machine
// and under any load, and a test need not run at the wall clock's pace to see it.
// A server that never answers holds the clock for `bound` of wall time at most; the frames then
// run on without waiting until nothing is owed any more, and the next request holds them again.
class HeadlessPace {
public:
    // Longer than a request to the server may take (5 s to connect, 15 s in all), so a failing
    // server's answer is waited for too and lands in the same frame on every run.
    static constexpr std::chrono::seconds kBound{20};
    // Answers owed; called from the main thread, between frames.
    using Owed = std::function<int()>;
    // True when the run is asked to stop: a wait ends at once for it.
    using Stop = std::function<bool()>;

    explicit HeadlessPace(Owed owed, std::chrono::steady_clock::duration bound = kBound)
        : owed_(std::move(owed)), bound_(bound) {}

    // Before each frame: returns once nothing is owed, the bound has run out, or `stop` says so.
    void BeforeFrame(const Stop& stop = {});
    // How often the bound ran out.
    int GaveUp() const { return gaveUp_; }

private:
    Owed owed_;
    std::chrono::steady_clock::duration bound_;
    bool waitedOut_ = false;  // the bound ran out, and something has been owed ever since
    int gaveUp_ = 0;
};

}  // namespace engine
