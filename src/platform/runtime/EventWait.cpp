#include "platform/runtime/EventWait.h"

#include "platform/core/MainThreadQueue.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool PointerHeld() { return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0; }

// Any event of the types from `first` to `last` but `except`.
bool HasEventsBut(Uint32 first, Uint32 last, Uint32 except) {
    if (except < first || except > last) return SDL_HasEvents(first, last);
    return (except > first && SDL_HasEvents(first, except - 1)) || (except < last && SDL_HasEvents(except + 1, last));
}

bool OtherThanMotion() { return HasEventsBut(SDL_FIRSTEVENT, SDL_LASTEVENT, SDL_MOUSEMOTION); }

}  // namespace

EventWait::EventWait() : wakeEvent_(SDL_RegisterEvents(1)) {
    if (wakeEvent_ == static_cast<std::uint32_t>(-1)) return;
    MainThreadQueue::SetWakeHook([type = wakeEvent_] {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);  // safe from any thread
    });
}

EventWait::~EventWait() { MainThreadQueue::SetWakeHook(nullptr); }

// The wake-up is no input: a frame runs for it, but the loop may go on resting afterwards.
bool EventWait::InputWaiting() const {
    return HasEventsBut(SDL_FIRSTEVENT, SDL_MOUSEMOTION - 1, wakeEvent_) ||
           HasEventsBut(SDL_MOUSEMOTION + 1, SDL_LASTEVENT, wakeEvent_) || (SDL_HasEvent(SDL_MOUSEMOTION) && PointerHeld());
}

void EventWait::Until(std::chrono::steady_clock::time_point start, double interval, double pace) const {
    using Clock = std::chrono::steady_clock;
    const auto left = [&](double after) { return after - std::chrono::duration<double>(Clock::now() - start).count(); };
    // Rounded up: a wait that ends a little early would find the due routine not yet due.
    const auto ms = [](double seconds) { return static_cast<int>(std::ceil(seconds * 1000.0)); };
    if (ms(left(interval)) <= 0) return;
    if (!SDL_WaitEventTimeout(nullptr, ms(left(interval)))) return;
    if (OtherThanMotion()) return;
    if (const int rest = ms(left(std::min(interval, pace))); rest > 0) SDL_Delay(static_cast<Uint32>(rest));
}

}  // namespace engine
