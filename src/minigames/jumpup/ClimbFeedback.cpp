/*
 * Compares the run's state with what the last frame saw and turns each change into a sound, a
 * burst or a fade. Kicks and coins count only while a run is on, and the remembered values are
 * updated after their comparison, so one change is announced once.
 */
#include "minigames/jumpup/ClimbFeedback.h"

#include "minigames/jumpup/Spawner.h"
#include "minigames/runs/MinigamesManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Body.h"
#include "platform/render/ParticleBurst.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>

using namespace engine;

namespace JumpUp {
namespace {

void Play(AudioSource* sound) {
    if (sound) sound->Play();
}

void BurstAt(ParticleBurst* burst, const Vector3& at) {
    if (!burst) return;
    burst->GetTransform().SetPosition(at);
    burst->Play();
}

}  // namespace

void ClimbFeedback::OnUpdate() {
    MinigamesManager* m = manager.Get();
    if (!m) return;
    Body* body = turtle.Get();
    const bool playing = m->gameStarted && body;
    if (playing) {
        const Vector3 at = body->Object().transform.Position();
        // Gravity only ever slows a rise, so a rise faster than the last frame's is a kick.
        const float rise = body->Velocity().y;
        // The second test keeps one kick from sounding twice: with bounceSpeed 5, a jump from -8
        // to 10 passes, but the next frame's 9.8 would have to exceed 12.5.
        if (rise > bounceSpeed && rise > lastRise_ + bounceSpeed * 0.5f) {
            if (rise > springSpeed) {
                Play(springSound.Get());
                BurstAt(springStars.Get(), at);
            } else {
                Play(bounceSound.Get());
            }
        }
        lastRise_ = rise;
        if (m->money > lastCoins_) {
            Play(coinSound.Get());
            BurstAt(coinSparkle.Get(), at);
        }
    }
    // Copied outside a run too, so coins changed before the start don't chime later.
    lastCoins_ = m->money;
    if (const Spawner* s = spawner.Get()) {
        // The first stage is built at the start; only the ones climbed into are news.
        if (lastStage_ >= 0 && s->currentStage > lastStage_) {
            Play(stageSound.Get());
            pop_ = 0.3f;
        }
        lastStage_ = s->currentStage;
    }
    if (m->Over() && !ended_) {
        ended_ = true;
        Play(endSound.Get());
        flashLeft_ = 0.5f;
    }
    // In real seconds: the run's end may stop game time.
    const float dt = Time::UnscaledDeltaTime();
    if (Text* t = scoreText.Get(); t && (pop_ > 0.0f || baseFont_ > 0.0f)) {
        // Zero means no pop is under way. The size is read only then, so a stage reached mid-pop
        // can't take the enlarged font, at most 1.24 times, as the base.
        if (baseFont_ == 0.0f) baseFont_ = t->fontSize;
        pop_ = std::max(0.0f, pop_ - dt);
        t->fontSize = baseFont_ * (1.0f + 0.8f * pop_);
        if (pop_ == 0.0f) baseFont_ = 0.0f;
    }
    // Time left doubles as alpha, fading from 0.5 to 0 in half a second before the image is
    // switched off.
    if (Image* f = flash.Get(); f && (flashLeft_ > 0.0f || f->Object().ActiveSelf())) {
        flashLeft_ = std::max(0.0f, flashLeft_ - dt);
        f->color.a = flashLeft_;
        f->Object().SetActive(flashLeft_ > 0.0f);
    }
}

}  // namespace JumpUp
