/*
 * Plays the sound and burst for a catch at once, and leaves the timed parts, the counter's pop and
 * the wave banner, to countdowns that OnUpdate runs down.
 */
#include "minigames/foodcatch/CatchFeedback.h"

#include "platform/core/Engine.h"

using namespace engine;

namespace FoodCatch {

void CatchFeedback::Caught(Kind kind, Vector3 at) {
    const auto i = static_cast<std::size_t>(kind);
    Effect& e = effects[i];
    if (AudioSource* s = e.sound.Get()) s->Play();
    if (ParticleBurst* b = e.burst.Get()) {
        b->GetTransform().SetPosition(at);
        b->Play();
    }
    popLeft_[i] = popSeconds;
}

void CatchFeedback::CoinWave() {
    if (AudioSource* s = waveSound.Get()) s->Play();
    if (SceneObject* b = waveBanner.Get()) b->SetActive(true);
    // A new wave during the banner restarts its full time instead of adding to it.
    bannerLeft_ = bannerSeconds;
}

void CatchFeedback::OnUpdate() {
    const float dt = GetEngine().DeltaTime();
    for (std::size_t i = 0; i < effects.size(); ++i) {
        UiRect* pop = effects[i].pop.Get();
        if (!pop) continue;
        popLeft_[i] = popLeft_[i] > dt ? popLeft_[i] - dt : 0.0f;
        // Swells at once and settles back over the pop's time.
        const float s = 1.0f + (popScale - 1.0f) * (popSeconds > 0.0f ? popLeft_[i] / popSeconds : 0.0f);
        // With a scale of 1.35 and half of the time left, s is 1 + 0.35 * 0.5 = 1.175; at zero it
        // is exactly 1.
        pop->localScale = {s, s, 1.0f};
    }
    if (bannerLeft_ > 0.0f) {
        bannerLeft_ -= dt;
        if (bannerLeft_ <= 0.0f)
            if (SceneObject* b = waveBanner.Get()) b->SetActive(false);
    }
}

}  // namespace FoodCatch
