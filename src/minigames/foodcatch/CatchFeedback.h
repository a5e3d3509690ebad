#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"
#include "platform/render/ParticleBurst.h"
#include "platform/ui/UiRect.h"

#include <array>

namespace FoodCatch {

// What the player hears and sees when something is caught: a sound of its own for each kind,
// a burst where it was caught, the score or coin count popping, and a banner for a coin wave.
// It lives apart from the turtle, so the soap's splash still plays after the turtle is gone.
class CatchFeedback : public engine::Component {
public:
    enum class Kind { Food, Soap, Coin };

    struct Effect {
        engine::Ref<engine::AudioSource> sound;
        engine::Ref<engine::ParticleBurst> burst;
        engine::Ref<engine::UiRect> pop;  // the counter that grows for a moment
    };
    std::array<Effect, 3> effects;  // by Kind
    engine::Ref<engine::AudioSource> waveSound;
    engine::Ref<engine::SceneObject> waveBanner;
    float popScale = 1.35f;
    float popSeconds = 0.18f;
    float bannerSeconds = 1.2f;

    void Caught(Kind kind, engine::Vector3 at);
    void CoinWave();
    void OnUpdate() override;

private:
    std::array<float, 3> popLeft_{};
    float bannerLeft_ = 0.0f;
};

}  // namespace FoodCatch
