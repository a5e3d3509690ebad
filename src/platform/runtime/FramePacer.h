#pragma once

namespace engine {

class RenderSystem;

// How the windowed loop keeps time and when it draws. While the window can be seen it ticks at
// the screen's rate; hidden or minimised it ticks a few times a second (the pet's needs, timers
// and saving still run on real time) and draws nothing, and it draws at once when shown again.
class FramePacer {
public:
    static constexpr double kHiddenInterval = 0.25;

    explicit FramePacer(RenderSystem& render) : render_(render) {}
    // An SDL_WINDOWEVENT's `event` (SDL_WINDOWEVENT_HIDDEN, ..._EXPOSED, ...).
    void OnWindowEvent(int windowEvent);
    bool Visible() const { return visible_; }
    // Seconds from one tick's start to the next.
    double Interval(int targetFrameRate) const;

private:
    RenderSystem& render_;
    bool visible_ = true;
};

}  // namespace engine
