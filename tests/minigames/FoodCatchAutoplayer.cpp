#include "FoodCatchAutoplayer.h"

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;

namespace {

// Half the drawn size of an object's sprite at its scale: what the eye takes for its extent.
Vector2 DrawnHalf(const SceneObject& o) {
    const auto* r = o.GetComponent<SpriteRenderer>();
    if (!r || !r->sprite || !r->IsActiveAndEnabled()) return {0.0f, 0.0f};
    const Vector3 s = o.transform.LossyScale();
    const Vector2 w = r->sprite->WorldSize();
    return {w.x * std::abs(s.x) * 0.5f, w.y * std::abs(s.y) * 0.5f};
}

// Between the two sightings a speed is estimated from: six frames, a tenth of a second.
constexpr std::size_t kSpanFrames = 6;
constexpr double kSpan = 0.1;
// How far ahead a soap is worth dodging now, in seconds: the moves it takes to get out of the way.
constexpr double kDangerAhead = 0.6;
// Where the finger holds the kitchen, in reference pixels: low, clear of every button.
constexpr float kFingerY = 1500.0f;

// Seconds until something falling at `down` units a second, gaining `g`, covers `distance`.
double FallTime(double distance, double down, double g) {
    if (distance <= 0.0) return 0.0;
    if (g <= 1e-3) return down > 1e-3 ? distance / down : 1e9;
    return (-down + std::sqrt(down * down + 2.0 * g * distance)) / g;
}

}  // namespace

FoodCatchAutoplayer::FoodCatchAutoplayer(Engine& engine, InputPlayer& input, Limits limits, std::uint32_t seed,
                                         double startAt)
    : engine_(&engine), hand_(input, limits, seed), startAt_(startAt) {}

void FoodCatchAutoplayer::Look(double now) {
    const Camera* cam = Camera::Main();
    if (!cam) return;
    Sight s;
    s.t = now;
    const Vector3 c = cam->GetTransform().Position();
    const float halfH = cam->orthographicSize;
    const float halfW = halfH * cam->Aspect();
    s.viewHalfWidth = halfW;
    auto onScreen = [&](Vector2 p, Vector2 half) {
        return half.x > 0.0f && p.x + half.x >= c.x - halfW && p.x - half.x <= c.x + halfW && p.y + half.y >= c.y - halfH &&
               p.y - half.y <= c.y + halfH;
    };
    for (const auto& o : engine_->Objects()) {
        if (o->IsRemoved() || !o->ActiveInHierarchy()) continue;
        const bool turtle = o->name == "Turtle", soap = o->name == "Soap";
        if (!turtle && !soap && o->name != "Food" && o->name != "Coin") continue;
        const Vector2 at = o->transform.Position().XY();
        const Vector2 half = DrawnHalf(*o);
        if (!onScreen(at, half)) continue;
        if (turtle) {
            s.turtleSeen = true;
            s.turtle = at;
            s.turtleHalf = half;
        } else {
            s.items.push_back({o.get(), at, half, soap});
        }
    }
    sights_.Add(now, std::move(s));
    // Gravity, as a player gets a feel for it: an item's fall over three sightings, the middle of
    // the last few guesses.
    const std::size_t n = sights_.Size();
    if (n > 2 * kSpanFrames) {
        const Sight& a = sights_[n - 1 - 2 * kSpanFrames];
        const Sight& b = sights_[n - 1 - kSpanFrames];
        const Sight& last = sights_[n - 1];
        for (const Item& i : last.items) {
            const Item *ia = nullptr, *ib = nullptr;
            for (const Item& x : a.items) ia = x.id == i.id ? &x : ia;
            for (const Item& x : b.items) ib = x.id == i.id ? &x : ib;
            if (!ia || !ib) continue;
            const double d1 = (ib->at.y - ia->at.y) / (b.t - a.t);
            const double d2 = (i.at.y - ib->at.y) / (last.t - b.t);
            const double accel = (d2 - d1) / ((last.t - a.t) / 2.0);
            if (accel >= -0.1 || d2 >= 0.0) continue;
            guesses_.push_back(static_cast<float>(-accel));
            if (guesses_.size() > 15) guesses_.erase(guesses_.begin());
            std::vector<float> sorted = guesses_;
            std::sort(sorted.begin(), sorted.end());
            gravity_ = sorted[sorted.size() / 2];
            break;
        }
    }
    sights_.ForgetBefore(now - hand_.Get().lag - 3 * kSpan, 4 * kSpanFrames);
}

float FoodCatchAutoplayer::FingerWorldX(double t) const {
    float x = fingerPath_.empty() ? 0.0f : fingerPath_.front().second;
    for (const auto& [when, fx] : fingerPath_)
        if (when <= t + 1e-9) x = fx;
    return x;
}

std::vector<FoodCatchAutoplayer::Landing> FoodCatchAutoplayer::Predict(const Sight& seen, const Sight& before, double now) const {
    std::vector<Landing> out;
    const double span = seen.t - before.t;
    if (span <= 0.0) return out;
    const double g = gravity_;
    // The bowl on the turtle's head: the top part of its picture.
    const double bowlTop = seen.turtle.y + 0.6 * seen.turtleHalf.y;
    const double bowlBottom = seen.turtle.y + 0.1 * seen.turtleHalf.y;
    const double age = now - seen.t;
    for (const Item& i : seen.items) {
        const Item* was = nullptr;
        for (const Item& b : before.items) was = b.id == i.id ? &b : was;
        if (!was) continue;
        const double vSeen = (i.at.y - was->at.y) / span - g * span / 2.0;
        const double y = i.at.y + vSeen * age - g * age * age / 2.0;
        const double down = std::max(0.0, -(vSeen - g * age));
        const double from = FallTime(y - i.half.y - bowlTop, down, g);
        const double to = FallTime(y + i.half.y - bowlBottom, down, g);
        if (y + i.half.y < bowlBottom) continue;  // gone past
        out.push_back({i.at.x, i.half.x, from, to, i.soap});
    }
    return out;
}

float FoodCatchAutoplayer::Choose(const std::vector<Landing>& landings, float from, float lo, float hi, float bowl) const {
    const float pixelsPerUnit = static_cast<float>(Screen::Width()) / (2.0f * sights_[sights_.Size() - 1].viewHalfWidth);
    const float speed = static_cast<float>(hand_.Get().maxSpeed) / pixelsPerUnit;
    const float sigma = static_cast<float>(hand_.Get().aimError * Screen::Width()) / pixelsPerUnit;
    const float margin = 2.0f * sigma + 0.05f;
    // Where the turtle is `t` seconds into a move from `from` to `x`.
    auto along = [&](float x, double t) {
        const float d = x - from;
        const float reach = static_cast<float>(speed * std::max(0.0, t));
        return std::abs(d) <= reach ? x : from + (d > 0 ? reach : -reach);
    };
    float best = from, bestValue = -std::numeric_limits<float>::infinity();
    float safest = from, safestGap = -std::numeric_limits<float>::infinity();
    for (float x = lo; x <= hi + 1e-4f; x += 0.05f) {
        // The closest any soap comes to the bowl, over the moments it passes the bowl's height.
        float gap = std::numeric_limits<float>::infinity();
        for (const Landing& l : landings) {
            // A soap further off can still be stepped away from when it comes nearer.
            if (!l.soap || l.to < 0.0 || l.from > kDangerAhead) continue;
            const float a = along(x, l.from - 0.05), b = along(x, l.to + 0.05);
            const float nearest = std::clamp(l.x, std::min(a, b), std::max(a, b));
            gap = std::min(gap, std::abs(l.x - nearest) - bowl - l.halfWidth);
        }
        if (gap > safestGap) {
            safestGap = gap;
            safest = x;
        }
        if (gap < margin) continue;
        float value = -0.02f * std::abs(x - from);
        const double travel = std::abs(x - from) / speed;
        for (const Landing& l : landings) {
            if (l.soap || l.to < travel || l.from > 2.5) continue;
            if (std::abs(x - l.x) < bowl + 0.5f * l.halfWidth - sigma) value += static_cast<float>(1.0 / (0.5 + l.from));
        }
        if (value > bestValue) {
            bestValue = value;
            best = x;
        }
    }
    return bestValue > -std::numeric_limits<float>::infinity() ? best : safest;
}

void FoodCatchAutoplayer::Act(double now) {
    const double dt = now - lastAct_;
    lastAct_ = now;
    if (now < startAt_) return;
    const Camera* cam = Camera::Main();
    if (!cam) return;
    auto worldX = [&](Vector2 reference) {
        const Vector2 s = InputPlayer::ReferenceToScreen(reference);
        return cam->ScreenToWorldPoint({s.x, s.y, 0.0f}).x;
    };
    if (!hand_.Pressed()) {
        if (!fingerPath_.empty()) return;  // the run is over: the hand is done
        if (hand_.Down(now, {540.0f, kFingerY})) fingerPath_.push_back({now, worldX(hand_.Finger())});
        return;
    }
    const Sight* seen = sights_.At(now - hand_.Get().lag);
    const Sight* before = sights_.At(now - hand_.Get().lag - kSpan);
    if (!seen || !before || !seen->turtleSeen) return;
    // The turtle follows the finger one to one: how far apart they are shows once it has moved.
    if (!offsetKnown_ && seen->t > fingerPath_.front().first + 2.0 / 60.0) {
        offset_ = seen->turtle.x - FingerWorldX(seen->t);
        offsetKnown_ = true;
    }
    const float fingerNow = FingerWorldX(now);
    const float turtleNow = offsetKnown_ ? fingerNow + offset_ : seen->turtle.x;
    const float lo = -seen->viewHalfWidth + seen->turtleHalf.x, hi = seen->viewHalfWidth - seen->turtleHalf.x;
    const float bowl = 0.8f * seen->turtleHalf.x;
    const float target = Choose(Predict(*seen, *before, now), turtleNow, lo, hi, bowl);
    // One aim point per target, off by its own error, as a hand settles on a spot rather than
    // shaking every frame; a target that moves a little keeps the spot.
    if (std::abs(target - target_) > 0.15f) {
        aimError_ = hand_.Noise();
        target_ = target;
    }
    const float aimX = HumanLimits::ToReference({target_ - offset_, 0.0f}).x + aimError_;
    hand_.MoveToward(now, {aimX, kFingerY}, dt);
    fingerPath_.push_back({now, worldX(hand_.Finger())});
    while (fingerPath_.size() > 2 && fingerPath_[1].first < now - 1.0) fingerPath_.pop_front();
}
