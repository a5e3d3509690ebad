#pragma once

#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace cloud {

// Runs jobs in groups, one group at a time, on the submitting threads themselves. A writer that
// finds nobody running becomes the group's leader and runs it; writers arriving meanwhile gather
// into the next group, one of which is then woken to lead it. So a lone writer never hands its
// work to another thread, and a busy store pays one wake to pass the lead on and one wake for all
// of a group's writers, not a hand-off there and back per write.
template <class Job>
class GroupCommit {
public:
    // Called with every job of a group, by one thread at a time. It must answer each job itself
    // (errors included) and not throw: nothing could tell the waiting writers.
    using Runner = std::function<void(std::vector<Job*>&)>;

    explicit GroupCommit(Runner run) : run_(std::move(run)) {}
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    // Returns once a run holding `job` has returned.
    void Submit(Job& job) {
        std::shared_ptr<Group> group;
        bool lead = false;
        bool first = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!open_) {
                open_ = std::make_shared<Group>();
                open_->jobs.reserve(16);
                first = true;
            }
            open_->jobs.push_back(&job);
            group = open_;
            if (!running_) {
                running_ = true;
                open_.reset();
                lead = true;
            } else if (first) {
                group->spinning.store(true, std::memory_order_relaxed);
            }
        }
        if (lead || AwaitTurn(*group, first)) Lead(std::move(group));
    }

private:
    enum State : int { kGathering, kLeaderWanted, kRunning, kDone };
    // About a group's run or two. Longer means the store is slow and a wake no longer matters,
    // while a writer kept awake longer takes a processor the others need (measured: at 2 ms the
    // slowest hundredth of writes took 2.3 ms, at 200 us 0.4 ms).
    static constexpr std::chrono::microseconds kSpinFor{200};

    struct Group {
        std::vector<Job*> jobs;
        std::atomic<int> state{kGathering};
        std::atomic<bool> spinning{false};  // its first writer is awake, watching `state`
        std::atomic<int> sleepers{0};
    };
    static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);

    static void Relax() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }

    // Sleeps unless `state` has moved on from `seen`. The futex is called directly on Linux:
    // std::atomic::wait first yields the processor a few times, and on a busy machine each yield
    // can cost a writer a whole time slice.
    static void Sleep(Group& group, int seen) {
        group.sleepers.fetch_add(1);
        if (group.state.load() == seen) {
#if defined(__linux__)
            syscall(SYS_futex, reinterpret_cast<int*>(&group.state), FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
#else
            group.state.wait(seen);
#endif
        }
        group.sleepers.fetch_sub(1);
    }

    static void Wake(Group& group, bool all) {
        if (group.sleepers.load() == 0) return;
#if defined(__linux__)
        syscall(SYS_futex, reinterpret_cast<int*>(&group.state), FUTEX_WAKE_PRIVATE, all ? INT_MAX : 1, nullptr, nullptr, 0);
#else
        if (all) group.state.notify_all();
        else group.state.notify_one();
#endif
    }

    // True when this writer is to run its group, false once another has. The group's first
    // writer stays awake for a while, so that the lead usually passes without a wake: a sleeping
    // next leader would leave the store idle for as long as the system takes to run it again.
    static bool AwaitTurn(Group& group, bool first) {
        if (first) {
            const auto until = std::chrono::steady_clock::now() + kSpinFor;
            for (unsigned i = 1; group.state.load(std::memory_order_relaxed) == kGathering; ++i) {
                Relax();
                if (i % 256 == 0 && std::chrono::steady_clock::now() > until) break;
            }
            group.spinning.store(false);
        }
        for (;;) {
            int state = group.state.load();
            if (state == kDone) return false;
            if (state == kLeaderWanted) {
                if (group.state.compare_exchange_strong(state, kRunning)) return true;
                continue;
            }
            Sleep(group, state);
        }
    }

    // noexcept: a runner that threw would leave its group's writers waiting for ever.
    void Lead(std::shared_ptr<Group> group) noexcept {
        run_(group->jobs);
        std::shared_ptr<Group> next;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            next = std::move(open_);
            open_.reset();
            if (!next) running_ = false;
        }
        // The next group starts before this one's writers are woken, so the store is not idle
        // while the wakes go out. Its first writer, still awake, takes the lead without a wake;
        // it reads `state` after giving up watching, so one of the two always sees the other.
        if (next) {
            next->state.store(kLeaderWanted);
            if (!next->spinning.load()) Wake(*next, false);
        }
        group->state.store(kDone);
        Wake(*group, true);
    }

    Runner run_;
    std::mutex mutex_;
    std::shared_ptr<Group> open_;  // gathering writers while a group runs
    bool running_ = false;
};

}  // namespace cloud
