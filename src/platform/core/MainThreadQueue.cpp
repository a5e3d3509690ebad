/*
 * Holds one mutex-guarded list of continuations that threads append to and RunPending empties in
 * posting order. The same mutex guards the wake hook and the thread id stored with it.
 */
#include "platform/core/MainThreadQueue.h"

#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

std::mutex& QueueMutex() {
    static std::mutex m;
    return m;
}

std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

// Until SetWakeHook runs, the hook is empty and the id matches no running thread, so Post wakes
// nobody.
struct Wake {
    std::function<void()> hook;
    std::thread::id mainThread;
};
Wake& WakeHook() {
    static Wake w;
    return w;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> continuation) {
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(QueueMutex());
        Queue().push_back(std::move(continuation));
        // The main thread's own posts run next frame anyway: it is awake.
        if (std::this_thread::get_id() != WakeHook().mainThread) wake = WakeHook().hook;
    }
    // Called on a copy after the lock is released, so the hook may itself use the queue without
    // deadlocking.
    if (wake) wake();
}

bool MainThreadQueue::Pending() {
    std::lock_guard<std::mutex> lock(QueueMutex());
    return !Queue().empty();
}

void MainThreadQueue::SetWakeHook(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(QueueMutex());
    // The calling thread is recorded as the main one, so call this from there.
    WakeHook() = {std::move(wake), std::this_thread::get_id()};
}

void MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(QueueMutex());
        // Swapping lets the continuations run unlocked, free to call Post.
        batch.swap(Queue());
    }
    // Posted while these run: next frame, so a continuation never starves the frame.
    for (auto& fn : batch) fn();
}

// Drops waiting continuations unrun; a batch RunPending has already taken still runs.
void MainThreadQueue::Clear() {
    std::lock_guard<std::mutex> lock(QueueMutex());
    Queue().clear();
}

}  // namespace engine
