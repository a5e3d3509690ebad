/*
 * Runs the jobs on the calling thread, one at a time, with callbacks in place of blocking. Submit
 * starts RunFirst if the queue is idle; from there each step is resumed by the backend's answer or
 * by a timer, until the queue is empty. `busy` stays set across those gaps, so a job submitted
 * meanwhile only joins the queue.
 */
#include "platform/services/CallWorker.h"

#include "platform/core/MainThreadQueue.h"
#include "platform/services/CloudBackend.h"

#include <emscripten/eventloop.h>

#include <deque>

namespace engine {

struct CallWorker::State {
    struct Entry {
        Job job;
        Clock::time_point due;
    };

    explicit State(CloudBackend& b) : backend(b) {}

    CloudBackend& backend;
    std::deque<Entry> jobs;
    bool busy = false;
    bool stopped = false;
    int inFlight = 0;
};

namespace {

using StatePtr = std::shared_ptr<CallWorker::State>;

// The C callback carries just one pointer, so the function moves to the heap and the unique_ptr
// frees it after the call.
void After(double ms, std::function<void()> then) {
    emscripten_set_timeout(
        [](void* p) {
            std::unique_ptr<std::function<void()>> f(static_cast<std::function<void()>*>(p));
            (*f)();
        },
        ms, new std::function<void()>(std::move(then)));
}

// Runs the first job. A job whose call went out runs again once the answer is in; a job done is
// delivered at its due time, and only then does the next one start.
void RunFirst(const StatePtr& s) {
    if (s->stopped || s->jobs.empty()) {
        s->busy = false;
        return;
    }
    s->busy = true;
    // The callbacks hold the state weakly, so one that fires after the worker is gone finds
    // nothing and does nothing.
    std::weak_ptr<CallWorker::State> weak = s;
    std::function<void()> deliver = s->jobs.front().job();
    // When this is true the job stays at the front for its second run, and the `deliver` of this
    // run is thrown away.
    if (s->backend.AnswerLater([weak] {
            if (auto st = weak.lock()) RunFirst(st);
        }))
        return;
    const auto due = s->jobs.front().due;
    s->jobs.pop_front();
    // A due time already past gives 0, not a negative delay.
    const double ms = std::max(0.0, std::chrono::duration<double, std::milli>(due - CallWorker::Clock::now()).count());
    After(ms, [weak, deliver = std::move(deliver)]() mutable {
        auto st = weak.lock();
        if (!st || st->stopped) return;
        MainThreadQueue::Post(std::move(deliver));
        --st->inFlight;
        RunFirst(st);
    });
}

}  // namespace

CallWorker::CallWorker(CloudBackend& backend) : s_(std::make_shared<State>(backend)) {}

// There is no thread to join; the flag stops a callback that still holds the state, and
// undelivered answers are dropped.
CallWorker::~CallWorker() { s_->stopped = true; }

void CallWorker::Submit(Job job, Clock::time_point due) {
    ++s_->inFlight;
    s_->jobs.push_back({std::move(job), due});
    if (!s_->busy) RunFirst(s_);
}

int CallWorker::InFlight() const { return s_->inFlight; }

}  // namespace engine
