#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Drawables.h"
#include "platform/resources/Sprite.h"

#include <vector>

namespace engine {

// A burst of sprites flying out of the object: each gets a random direction within `spread`
// degrees around `direction`, a speed and lifetime from their ranges, and fades out over its
// life. Game time drives it, so it freezes at time scale 0.
class ParticleBurst : public Cloneable<ParticleBurst>, public WorldDrawable {
public:
    SpritePtr sprite;       // none draws small squares
    Color color;
    int count = 12;
    float minSpeed = 1.0f;  // world units per second
    float maxSpeed = 3.0f;
    float minLifetime = 0.4f;
    float maxLifetime = 0.8f;
    float size = 0.2f;      // world units
    float gravity = 0.0f;   // world units per second squared, downwards
    float direction = 90.0f;
    float spread = 360.0f;
    bool fade = true;
    bool playOnStart = false;
    int sortingOrder = 10;

    ParticleBurst() = default;
    ParticleBurst(const ParticleBurst& o);
    ~ParticleBurst() override { UnregisterDrawable(); }

    // Starts a new burst at the object's position (particles still flying keep flying).
    void Play();
    bool IsPlaying() const { return live_ > 0; }
    int LiveParticles() const { return live_; }

    int SortingOrder() const override { return sortingOrder; }
    void DrawWorld(Renderer& renderer, const Camera& camera) override;
    void OnEnable() override { RegisterDrawable(); }
    void OnDisable() override { UnregisterDrawable(); }
    void OnStart() override;
    void OnUpdate() override;

private:
    struct Particle {
        float x, y, vx, vy, age, life;
    };
    std::vector<Particle> particles_;
    int live_ = 0;
};

}  // namespace engine
