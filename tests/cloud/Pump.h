#pragma once

#include "platform/core/Engine.h"

#include <chrono>
#include <thread>

namespace cloudtest {

// Frames until the task completes, bounded in wall-clock time (Argon2 under sanitizers is slow).
// True when it completed.
template <class Task>
bool Pump(engine::Engine& e, const Task& task, double seconds = 60.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < end) {
        e.Frame(0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return task.IsCompleted();
}

}  // namespace cloudtest
