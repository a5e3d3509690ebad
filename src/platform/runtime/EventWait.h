#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// The windowed loop's sleep between frames, inside SDL's event wait, so a sleeping loop costs
// no wake-ups. Input ends it at once; a pointer merely passing over the window is answered at
// the pace, not at the mouse's own report rate. An answer a worker thread hands to the main
// thread wakes it too (while this exists).
class EventWait {
public:
    EventWait();
    ~EventWait();
    EventWait(const EventWait&) = delete;
    EventWait& operator=(const EventWait&) = delete;

    // Sleeps until `interval` seconds after `start`, or less (see above); `pace` is the frame
    // interval while things move.
    void Until(std::chrono::steady_clock::time_point start, double interval, double pace) const;
    // Whether the queue holds input: any event but a pointer moving with no button held.
    bool InputWaiting() const;

private:
    std::uint32_t wakeEvent_;
};

}  // namespace engine
