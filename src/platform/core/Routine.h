#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

// What a suspended routine waits for. The scheduler turns the parameter into a target when the
// routine suspends, so awaiting needs no access to the engine.
enum class WaitKind { None, Seconds, UnscaledSeconds, NextFrame, EndOfFrame, PhysicsStep, SecondsOrLater, Until };

struct RoutineState;

// A timed routine: a C++20 coroutine started on a component with StartRoutine.
//   Routine Blink(Image* image) { while (true) { image->SetEnabled(!image->Enabled()); co_await Wait(0.5f); } }
class Routine {
public:
    // The wait a routine suspended on is kept in its own frame, which resuming has just touched,
    // so a suspension writes nothing elsewhere on the heap.
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;
        WaitKind kind = WaitKind::None;
        bool hasCondition = false;  // the state holds the condition of an Until
        double parameter = 0.0;     // seconds for the timed waits

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// What outlives a started routine's frame for its handles to read, and an Until's condition.
struct RoutineState {
    std::function<bool()> condition;
    bool stopped = false;
    bool done = false;
};

// A weak handle to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    // True once the routine has finished, been stopped or ended with its component.
    bool Done() const {
        auto s = state_.lock();
        return !s || s->done || s->stopped;
    }

private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
// Every wait but Until: nothing to own, so suspending is a few stores.
struct WaitAwaiter {
    WaitKind kind;
    double parameter = 0.0;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.kind = kind;
        p.parameter = parameter;
        if (p.hasCondition) {  // an earlier Until's condition goes at the next wait
            p.state->condition = nullptr;
            p.hasCondition = false;
        }
    }
    void await_resume() const noexcept {}
};

struct UntilAwaiter {
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.kind = WaitKind::Until;
        p.parameter = 0.0;
        p.state->condition = std::move(condition);
        p.hasCondition = true;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the first frame in which at least `seconds` of game time have passed (standing still
// at time scale 0); never in the frame of the wait, so a wait of 0 or less resumes next frame.
inline detail::WaitAwaiter Wait(float seconds) { return {WaitKind::Seconds, seconds}; }
// Like Wait, but nothing to wake for: a window at rest sleeps on, and the routine resumes in
// whichever frame comes next once the time has passed, perhaps much later. For bookkeeping that
// catches up on the time that went by (Time::GameTime()), never for what is seen or heard.
inline detail::WaitAwaiter WaitAtLeast(float seconds) { return {WaitKind::SecondsOrLater, seconds}; }
// The same in real (unscaled) seconds: it keeps running while the game is paused.
inline detail::WaitAwaiter WaitUnscaled(float seconds) { return {WaitKind::UnscaledSeconds, seconds}; }
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0}; }
// Later in the same frame, after the updates and the drawing.
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0.0}; }
// After the next physics step: zero, one or several times in one frame.
inline detail::WaitAwaiter AfterPhysicsStep() { return {WaitKind::PhysicsStep, 0.0}; }
// Checked once per frame, from the next frame on.
inline detail::UntilAwaiter Until(std::function<bool()> condition) { return {std::move(condition)}; }

}  // namespace engine
