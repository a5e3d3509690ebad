/*
 * Runs blocking jobs on one thread, in the order they were submitted. Submit queues a job under
 * the mutex and wakes Loop, which runs it, holds its answer until the due time and posts that to
 * the main thread before taking the next. The destructor sets `stop` under the same mutex, and
 * jobs still queued then are dropped.
 */
#include "platform/services/CallWorker.h"

#include "platform/core/MainThreadQueue.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

struct CallWorker::State {
    struct Entry {
        Job job;
        Clock::time_point due;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Entry> jobs;
    bool stop = false;
    std::atomic<int> inFlight{0};
    std::thread thread;

    void Loop() {
        std::unique_lock<std::mutex> lock(mutex);
        while (true) {
            wake.wait(lock, [&] { return stop || !jobs.empty(); });
            if (stop) return;
            Entry e = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            // Run with the mutex released, so Submit never has to wait for a blocking call.
            std::function<void()> deliver = e.job();
            lock.lock();
            // A new job's notify does not end this wait, only `stop` or the due time does; on
            // `stop` the finished answer is discarded.
            if (wake.wait_until(lock, e.due, [&] { return stop; })) return;
            MainThreadQueue::Post(std::move(deliver));
            // Only once posted: a frame that finds none in flight then delivers every answer.
            --inFlight;
        }
    }
};

// The thread's calls block, so the backend is never asked to answer later.
CallWorker::CallWorker(CloudBackend&) : s_(std::make_shared<State>()) {
    s_->thread = std::thread([s = s_.get()] { s->Loop(); });
}

CallWorker::~CallWorker() {
    {
        std::lock_guard<std::mutex> lock(s_->mutex);
        s_->stop = true;
    }
    s_->wake.notify_all();
    // Waits for a job already running to return: the thread uses the State through a raw pointer,
    // so it must end before s_ lets go.
    s_->thread.join();
}

void CallWorker::Submit(Job job, Clock::time_point due) {
    {
        std::lock_guard<std::mutex> lock(s_->mutex);
        // Counted before the thread can take the job, so its decrement cannot come first.
        ++s_->inFlight;
        s_->jobs.push_back({std::move(job), due});
    }
    s_->wake.notify_one();
}

int CallWorker::InFlight() const { return s_->inFlight.load(); }

}  // namespace engine
