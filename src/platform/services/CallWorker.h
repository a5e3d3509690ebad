#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace engine {

class CloudBackend;

// Runs the backend's calls one after another, away from the frames. Each job hands back the code
// that completes its task; that code is posted to the main thread once the job's due time (the
// injected latency) has come. Answers keep their order: a later job never overtakes a slow one.
// On the desktop the jobs run on a thread of their own and block there; in the browser, which
// has no threads here, they run on the main thread and wait for their answers through
// CloudBackend::AnswerLater, so a job may run twice (it must be safe to repeat).
class CallWorker {
public:
    using Clock = std::chrono::steady_clock;
    using Job = std::function<std::function<void()>()>;

    explicit CallWorker(CloudBackend& backend);
    ~CallWorker();
    CallWorker(const CallWorker&) = delete;
    CallWorker& operator=(const CallWorker&) = delete;

    void Submit(Job job, Clock::time_point due);
    // Jobs submitted whose answers are not yet posted (any thread may ask).
    int InFlight() const;

    struct State;  // each platform's own

private:
    std::shared_ptr<State> s_;
};

}  // namespace engine
