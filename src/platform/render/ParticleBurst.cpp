/*
 * Simulates and draws a shower of particles. Play adds them at the object's position, OnUpdate
 * ages and moves them, and DrawWorld turns the living ones into sprite draws through the camera.
 * All three share particles_, where a particle is dead once its age reaches its life; dead ones
 * stay in the list, skipped, until the next Play removes them.
 */
#include "platform/render/ParticleBurst.h"

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A copy takes the settings but none of the flying particles, and its WorldDrawable base starts
// fresh. Were registered_ copied as true, RegisterDrawable would return at once and the copy would
// not be drawn.
ParticleBurst::ParticleBurst(const ParticleBurst& o)
    : Cloneable<ParticleBurst>(o), WorldDrawable(), sprite(o.sprite), color(o.color), count(o.count),
      minSpeed(o.minSpeed), maxSpeed(o.maxSpeed), minLifetime(o.minLifetime), maxLifetime(o.maxLifetime),
      size(o.size), gravity(o.gravity), direction(o.direction), spread(o.spread), fade(o.fade),
      playOnStart(o.playOnStart), sortingOrder(o.sortingOrder) {}

void ParticleBurst::OnStart() {
    if (playOnStart) Play();
}

void ParticleBurst::Play() {
    const Vector3 p = GetTransform().Position();
    // Reuse dead slots first so a repeating effect settles at a fixed size.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& q) { return q.age >= q.life; }),
                     particles_.end());
    for (int i = 0; i < count; ++i) {
        // Half the spread lies on either side: direction 90 with spread 60 gives angles from 60 to
        // 120 degrees.
        const float angle = (direction + Random::Range(-spread * 0.5f, spread * 0.5f)) * 3.14159265f / 180.0f;
        const float speed = Random::Range(minSpeed, maxSpeed);
        // The floor of 0.01 on the lifetime keeps the fade's division by life away from zero.
        particles_.push_back({p.x, p.y, std::cos(angle) * speed, std::sin(angle) * speed, 0.0f,
                              std::max(0.01f, Random::Range(minLifetime, maxLifetime))});
    }
    live_ = static_cast<int>(particles_.size());
}

void ParticleBurst::OnUpdate() {
    if (live_ == 0) return;
    const float dt = Time::DeltaTime();
    int live = 0;
    for (Particle& q : particles_) {
        if (q.age >= q.life) continue;
        q.age += dt;
        q.vy -= gravity * dt;
        q.x += q.vx * dt;
        q.y += q.vy * dt;
        if (q.age < q.life) ++live;
    }
    live_ = live;
}

void ParticleBurst::DrawWorld(Renderer& renderer, const Camera& camera) {
    const float ppu = camera.PixelsPerUnit();
    const float px = size * ppu;
    const float h = static_cast<float>(Screen::Height());
    for (const Particle& q : particles_) {
        if (q.age >= q.life) continue;
        const Vector3 s = camera.WorldToScreenPoint({q.x, q.y, 0});
        SpriteDraw d;
        d.sprite = sprite.get();
        // Screen points have y upwards but draws have it downwards, so y is flipped: with height
        // 1920, s.y 480 and px 40 the top edge is 1920 - 480 - 20 = 1420.
        d.dst = {s.x - px * 0.5f, h - s.y - px * 0.5f, px, px};
        d.pivot = {px * 0.5f, px * 0.5f};
        d.color = color;
        // At age 0.2 of a 0.8 life the alpha is multiplied by 0.75.
        if (fade) d.color.a *= 1.0f - q.age / q.life;
        renderer.Draw(d);
    }
}

}  // namespace engine
