#pragma once

#include <functional>

namespace engine {

// Continuations handed to the main thread by worker threads (service answers). The engine runs
// them at the start of a frame, in the order they were posted.
class MainThreadQueue {
public:
    static void Post(std::function<void()> continuation);  // any thread
    static void RunPending();                               // main thread
    static void Clear();
    // Some continuation waits for the next frame.
    static bool Pending();
    // Called on the posting thread after each Post from a thread other than the one that set
    // it (the main thread), so a main loop asleep in its event wait wakes for the answer.
    static void SetWakeHook(std::function<void()> wake);
};

}  // namespace engine
