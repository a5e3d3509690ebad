/*
 * Reduces window events to one visible flag, hands it to the renderer and derives the tick length
 * from it; events that affect neither the flag nor the pixels return early.
 */
#include "platform/runtime/FramePacer.h"

#include "platform/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

void FramePacer::OnWindowEvent(int windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: visible_ = false; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: visible_ = true; break;
        // Uncovered or resized, the window's pixels are gone even if the picture is the same.
        case SDL_WINDOWEVENT_EXPOSED:
            visible_ = true;
            render_.RequestRedraw();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: render_.RequestRedraw(); break;
        default: return;
    }
    render_.SetVisible(visible_);
}

// The lower bound of 1 keeps a zero or negative rate from dividing by zero: 0 gives one-second
// ticks, 60 gives about 0.017 s.
double FramePacer::Interval(int targetFrameRate) const {
    return visible_ ? 1.0 / std::max(1, targetFrameRate) : kHiddenInterval;
}

}  // namespace engine
