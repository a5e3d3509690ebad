#include "DinghyAutoplayer.h"

#include "minigames/dinghy/Dinghy.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

using namespace engine;

DinghyAutoplayer::DinghyAutoplayer(Engine& engine, InputPlayer& input, Limits limits, std::uint32_t seed, double startAt)
    : engine_(&engine), hand_(input, limits, seed), startAt_(startAt) {}

void DinghyAutoplayer::Look(double now) {
    const Camera* cam = Camera::Main();
    if (!cam) return;
    Sight s;
    s.t = now;
    const Vector3 c = cam->GetTransform().Position();
    const float halfH = cam->orthographicSize;
    const float halfW = halfH * cam->Aspect();
    auto inView = [&](Vector3 p) { return std::fabs(p.x - c.x) <= halfW && std::fabs(p.y - c.y) <= halfH; };
    if (SceneObject* t = engine_->Find("Turtle"); t && inView(t->transform.Position())) {
        s.turtleSeen = true;
        s.turtleX = t->transform.Position().x;
        s.turtleY = t->transform.Position().y;
    }
    s.hintShown = engine_->Find("StartHint") != nullptr;
    for (Dinghy* d : engine_->FindObjectsOfType<Dinghy>()) {
        if (!inView(d->GetTransform().Position())) continue;
        s.dinghies.push_back(d->GetTransform().Position().x);
        // The eye measures the row in boats: the next place is one boat's length ahead.
        if (boatLength_ == 0)
            if (const auto* r = d->Object().GetComponentInChildren<SpriteRenderer>(); r && r->sprite)
                boatLength_ = r->sprite->WorldSize().x * r->GetTransform().LossyScale().x;
    }
    std::sort(s.dinghies.begin(), s.dinghies.end());
    sights_.Add(now, std::move(s));
    sights_.ForgetBefore(now - hand_.Get().lag - 1.0, 8);
}

// Standing: seen in the same spot three sightings running (the picture can hold still for one
// frame in mid-air), as low as it has stood before.
bool DinghyAutoplayer::Standing(std::size_t i) const {
    if (i < 2) return false;
    for (std::size_t k = i - 2; k <= i; ++k)
        if (!sights_[k].turtleSeen || std::fabs(sights_[k].turtleY - sights_[i].turtleY) > 1e-3f) return false;
    return !restKnown_ || sights_[i].turtleY < restY_ + 0.03f;
}

void DinghyAutoplayer::TapHalf(double now, bool right) {
    const float width = 1080.0f;
    const Vector2 aim{(right ? 0.75f : 0.25f) * width + hand_.Noise(), 1500.0f + hand_.Noise()};
    // The finger has to get there from the last tap's spot.
    const Vector2 from = hand_.Finger();
    const double travel = std::hypot(aim.x - from.x, aim.y - from.y) / hand_.Get().maxSpeed;
    if (lastTap_ > -1e8 && now - lastTap_ < travel) return;
    if (hand_.Tap(now, aim)) {
        lastTap_ = now;
        ++taps_;
    }
}

void DinghyAutoplayer::Act(double now) {
    const double seenAt = now - hand_.Get().lag;
    const Sight* seen = sights_.At(seenAt);
    if (!seen) return;
    std::size_t index = 0;
    for (std::size_t i = 0; i < sights_.Size(); ++i)
        if (&sights_[i] == seen) index = i;
    const bool standing = Standing(index);

    if (seen->hintShown) {
        if (standing && !restKnown_) {
            restY_ = seen->turtleY;
            restKnown_ = true;
        }
        if (!startTapped_ && now >= startAt_) {
            TapHalf(now, false);
            startTapped_ = lastTap_ == now;
        }
        return;
    }
    if (!seen->turtleSeen) return;

    // What its eyes tell of the last hop: the turtle going up after a tap, then down again.
    const Sight* before = index > 0 ? &sights_[index - 1] : nullptr;
    const bool rising = before && before->turtleSeen && seen->turtleY > before->turtleY + 0.01f;
    if (rising && seen->t > lastTap_ && hopTap_ != lastTap_) {
        hopTap_ = lastTap_;
        hopInAir_ = true;
    }
    if (hopInAir_ && standing && seen->t > hopTap_ + 0.1) {
        hopInAir_ = false;
        beats_.push_back(sights_.TimeOf(index - 2) - hopTap_);
        if (beats_.size() > 7) beats_.erase(beats_.begin());
        // The longest of the last few: a beat that comes a little late loses a frame, one that
        // comes too soon loses the tap.
        beat_ = *std::max_element(beats_.begin(), beats_.end());
    }

    // When to tap: on the beat, once the last hop's landing is due; otherwise when it sees the
    // turtle standing after its last tap (the start of a run, or a tap that came too soon).
    const double frame = 1.0 / 60.0;
    bool due = false;
    if (beat_ > 0 && lastTap_ == hopTap_ && now >= hopTap_ + beat_ + frame) due = true;
    if (standing && seen->t > lastTap_ + 2 * frame) due = true;
    if (!due) return;
    // The row it judges by must be the one after the last hop's move.
    if (seen->t < hopTap_ + 0.07) return;
    const float step = boatLength_ > 0 ? boatLength_ : 1.0f;
    const float next = seen->turtleX + step;
    const bool dinghyNext = std::any_of(seen->dinghies.begin(), seen->dinghies.end(),
                                        [&](float x) { return std::fabs(x - next) < step / 4; });
    TapHalf(now, !dinghyNext);
}
