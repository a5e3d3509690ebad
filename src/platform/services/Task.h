#pragma once

#include "platform/core/MainThreadQueue.h"

#include <cassert>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Why a service request failed: the service's numeric code and a message for the log. The codes
// the account forms react to are listed in ServiceErrorCode.
struct ServiceError {
    int code = 0;
    std::string message;
};

// What a write answers with: nothing but success or an error.
struct Nothing {};

// The answer to one service request. It completes on the main thread, at the start of a frame
// after the one that asked, and its continuations run there and then; so game code may poll
// IsCompleted() once per frame or hang a continuation on it, and never needs a lock.
// Copies share one answer.
template <class T>
class Task {
public:
    using Continuation = std::function<void(const Task<T>&)>;

    bool IsCompleted() const { return state_->completed; }
    bool IsFaulted() const { return state_->completed && state_->error.has_value(); }
    bool IsCompletedSuccessfully() const { return state_->completed && !state_->error.has_value(); }
    // Only once completed successfully.
    const T& Result() const {
        assert(IsCompletedSuccessfully());
        return *state_->result;
    }
    // Only once faulted.
    const ServiceError& Error() const {
        assert(IsFaulted());
        return *state_->error;
    }
    // Runs `fn` on the main thread when the task completes; on a task already complete, at the
    // start of the next frame (never inside this call, so the caller's own code finishes first).
    void ContinueWith(Continuation fn) const {
        if (!state_->completed) {
            state_->continuations.push_back(std::move(fn));
            return;
        }
        Task copy = *this;
        MainThreadQueue::Post([copy, f = std::move(fn)] { f(copy); });
    }

    // For fakes of the services in game tests.
    static Task FromError(ServiceError error) {
        Task t;
        t.Complete(std::nullopt, std::move(error));
        return t;
    }

private:
    template <class>
    friend class TaskSource;

    struct State {
        bool completed = false;
        std::optional<T> result;
        std::optional<ServiceError> error;
        std::vector<Continuation> continuations;
    };

    void Complete(std::optional<T> value, std::optional<ServiceError> error) {
        if (state_->completed) return;
        state_->completed = true;
        state_->result = std::move(value);
        state_->error = std::move(error);
        auto pending = std::move(state_->continuations);
        state_->continuations.clear();
        for (auto& fn : pending) fn(*this);
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The producing side of a Task. SetResult and SetError belong on the main thread: the services
// post them there through MainThreadQueue.
template <class T>
class TaskSource {
public:
    Task<T> GetTask() const { return task_; }
    void SetResult(T value) { task_.Complete(std::move(value), std::nullopt); }
    void SetError(ServiceError error) { task_.Complete(std::nullopt, std::move(error)); }

private:
    Task<T> task_;
};

}  // namespace engine
