#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class MinigamesManager;

namespace engine {
class AudioSource;
class Body;
class Image;
class ParticleBurst;
class Text;
}  // namespace engine

namespace JumpUp {

class Spawner;

// What the player sees and hears of the climb: a soft boing for each bounce and a big one with a
// puff of stars off a spring, a chime and a sparkle for a coin, a chime and a pop of the height for
// each stage reached, and a fall and a flash of the lava when the run ends. It only watches the
// run manager, the turtle's body and the spawner, so the rules stay free of it.
class ClimbFeedback : public engine::Component {
public:
    engine::Ref<MinigamesManager> manager;
    engine::Ref<engine::Body> turtle;
    engine::Ref<Spawner> spawner;
    engine::Ref<engine::ParticleBurst> coinSparkle, springStars;
    engine::Ref<engine::AudioSource> bounceSound, springSound, coinSound, stageSound, endSound;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Image> flash;
    // A bounce is a rise that starts faster than `bounceSpeed`; one faster than `springSpeed`
    // came off a spring.
    float bounceSpeed = 0.0f;
    float springSpeed = 0.0f;

    void OnUpdate() override;

private:
    float lastRise_ = 0.0f;
    int lastCoins_ = 0;
    int lastStage_ = -1;
    bool ended_ = false;
    float pop_ = 0.0f;
    float flashLeft_ = 0.0f;
    float baseFont_ = 0.0f;
};

}  // namespace JumpUp
