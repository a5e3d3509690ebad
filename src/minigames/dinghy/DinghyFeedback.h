#pragma once

#include "foundation/StaticInstance.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"
#include "platform/render/ParticleBurst.h"
#include "platform/ui/UiRect.h"

#include <array>

// What the player hears and sees for each event of a hop run: a hop, a tap that came while the
// turtle was still up, a clock or a coin taken, the splash into the water and the bar running dry.
// It lives apart from the turtle, so the splash still plays once the turtle is gone.
class DinghyFeedback : public foundation::StaticInstance<DinghyFeedback> {
public:
    enum Event { kHop, kTooSoon, kClock, kCoin, kSplash, kTimeUp, kEventCount };

    struct Effect {
        engine::Ref<engine::AudioSource> sound;
        engine::Ref<engine::ParticleBurst> burst;
        engine::Ref<engine::UiRect> pop;  // a counter or bar that swells for a moment
    };
    std::array<Effect, kEventCount> effects;
    float popScale = 1.3f;
    float popSeconds = 0.2f;

    void Hopped(engine::Vector3 turtleAt, int distance);
    void TooSoon(engine::Vector3 turtleAt);
    void Picked(bool money, engine::Vector3 at);
    void Splash(engine::Vector3 at);
    void TimeUp(engine::Vector3 turtleAt);

    // How many times each event has been shown.
    int Count(Event e) const { return counts_[e]; }

    void OnUpdate() override;

private:
    void Show(Event e, const engine::Vector3* at);

    std::array<float, kEventCount> popLeft_{};
    std::array<int, kEventCount> counts_{};
};
