#include "minigames/dinghy/DinghyFeedback.h"

#include "platform/core/Time.h"

using namespace engine;

void DinghyFeedback::Show(Event e, const Vector3* at) {
    Effect& fx = effects[e];
    counts_[e] += 1;
    if (AudioSource* s = fx.sound.Get()) s->Play();
    if (ParticleBurst* b = fx.burst.Get()) {
        if (at) b->GetTransform().SetPosition(*at);
        b->Play();
    }
    popLeft_[e] = popSeconds;
}

void DinghyFeedback::Hopped(Vector3 turtleAt, int distance) {
    // The spray leaves from the deck the turtle pushed off, and a double hop throws more of it.
    turtleAt.y -= 0.45f;
    if (ParticleBurst* b = effects[kHop].burst.Get()) b->count = distance > 1 ? 14 : 8;
    Show(kHop, &turtleAt);
}

void DinghyFeedback::TooSoon(Vector3 turtleAt) {
    turtleAt.y += 0.6f;
    Show(kTooSoon, &turtleAt);
}

void DinghyFeedback::Picked(bool money, Vector3 at) { Show(money ? kCoin : kClock, &at); }

void DinghyFeedback::Splash(Vector3 at) {
    at.y = -1.5f;
    Show(kSplash, &at);
}

// The bar swells empty and the turtle goes up in a puff.
void DinghyFeedback::TimeUp(Vector3 turtleAt) { Show(kTimeUp, &turtleAt); }

void DinghyFeedback::OnUpdate() {
    const float dt = Time::DeltaTime();
    for (std::size_t i = 0; i < effects.size(); ++i) {
        UiRect* pop = effects[i].pop.Get();
        if (!pop) continue;
        popLeft_[i] = popLeft_[i] > dt ? popLeft_[i] - dt : 0.0f;
        // Swells at once and settles back over the pop's time.
        const float s = 1.0f + (popScale - 1.0f) * (popSeconds > 0.0f ? popLeft_[i] / popSeconds : 0.0f);
        pop->localScale = {s, s, 1.0f};
    }
}
