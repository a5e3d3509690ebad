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
};

}  // namespace engine
