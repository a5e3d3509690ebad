#include "platform/core/MainThreadQueue.h"

#include <mutex>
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

}  // namespace

void MainThreadQueue::Post(std::function<void()> continuation) {
    std::lock_guard<std::mutex> lock(QueueMutex());
    Queue().push_back(std::move(continuation));
}

void MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(QueueMutex());
        batch.swap(Queue());
    }
    // Posted while these run: next frame, so a continuation never starves the frame.
    for (auto& fn : batch) fn();
}

void MainThreadQueue::Clear() {
    std::lock_guard<std::mutex> lock(QueueMutex());
    Queue().clear();
}

}  // namespace engine
