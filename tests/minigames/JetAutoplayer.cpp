#include "JetAutoplayer.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// Where a thumb rests to tap: the open sky above the middle, clear of every button.
constexpr Vector2 kTapAt{540.0f, 760.0f};

}  // namespace

JetAutoplayer::JetAutoplayer(Engine& engine, InputPlayer& input, Limits limits, std::uint32_t seed, double startAt)
    : engine_(&engine), hand_(input, limits, seed), startAt_(startAt) {}

void JetAutoplayer::Look(double now) {
    const Camera* cam = Camera::Main();
    if (!cam) return;
    Sight s;
    s.t = now;
    const float halfW = cam->orthographicSize * cam->Aspect();
    const float camX = cam->GetTransform().Position().x;
    if (SceneObject* t = engine_->Find("Turtle")) {
        s.turtleSeen = true;
        s.x = t->transform.Position().x;
        s.y = t->transform.Position().y;
        // The figure's shell is about as tall as the turtle is wide.
        const SceneObject* pack = t->FindChild("JetPack");
        s.half = pack ? HumanLimits::DrawnHalf(*pack).x : 0.5f;
    }
    s.hintShown = engine_->Find("StartHint") != nullptr;
    for (const auto& o : engine_->Objects()) {
        if (o->name != "Obstacle(Clone)" || !o->ActiveInHierarchy() || o->IsRemoved()) continue;
        const SceneObject* top = o->FindChild("Top");
        const SceneObject* bottom = o->FindChild("Bottom");
        if (!top || !bottom) continue;
        const Vector2 half = HumanLimits::DrawnHalf(*top);
        const float x = o->transform.Position().x;
        if (x + half.x < camX - halfW || x - half.x > camX + halfW) continue;
        // The gap is what is open between the two pictures' inner ends.
        const float topEnd = top->transform.Position().y - half.y;
        const float bottomEnd = bottom->transform.Position().y + HumanLimits::DrawnHalf(*bottom).y;
        s.walls.push_back({(topEnd + bottomEnd) / 2.0f, x + half.x});
    }
    std::sort(s.walls.begin(), s.walls.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    sights_.Add(now, std::move(s));

    // The pull, learnt from three sightings with no tap among them.
    const std::size_t n = sights_.Size();
    if (n >= 3) {
        const Sight& a = sights_[n - 3];
        const Sight& b = sights_[n - 2];
        const Sight& c = sights_[n - 1];
        if (a.turtleSeen && b.turtleSeen && c.turtleSeen && !TappedBetween(a.t - 0.05, c.t)) {
            const double v1 = (b.y - a.y) / (b.t - a.t), v2 = (c.y - b.y) / (c.t - b.t);
            const float accel = static_cast<float>((v2 - v1) / ((c.t - a.t) / 2.0));
            if (accel < -1.0f && accel > -60.0f && v1 != v2) gravity_ = gravity_ == 0.0f ? accel : 0.8f * gravity_ + 0.2f * accel;
        }
        // The lift: how fast the turtle went right after a tap.
        if (b.turtleSeen && c.turtleSeen && TappedBetween(b.t - 1.5 / 60.0, b.t)) {
            const float v = static_cast<float>((c.y - b.y) / (c.t - b.t));
            if (v > 0.0f) lift_ = std::max(lift_, v);
        }
    }
    sights_.ForgetBefore(now - hand_.Get().lag - 0.5, 8);
}

const JetAutoplayer::Sight* JetAutoplayer::SeenAt(double t, std::size_t back) const {
    for (std::size_t i = sights_.Size(); i-- > 0;)
        if (sights_.TimeOf(i) <= t + 1e-9) return i >= back ? &sights_[i - back] : nullptr;
    return nullptr;
}

bool JetAutoplayer::TappedBetween(double from, double to) const {
    return std::any_of(taps_.begin(), taps_.end(), [&](double t) { return t > from && t <= to; });
}

void JetAutoplayer::Act(double now) {
    const double lag = hand_.Get().lag;
    const Sight* seen = SeenAt(now - lag, 0);
    const Sight* before = SeenAt(now - lag, 1);
    if (!seen || !seen->turtleSeen) return;
    auto tap = [&] {
        const Vector2 aim{kTapAt.x + aimError_[0], kTapAt.y + aimError_[1]};
        if (!hand_.Tap(now, aim)) return;
        taps_.push_back(now);
        ++tapCount_;
        aimError_[0] = hand_.Noise();
        aimError_[1] = hand_.Noise();
    };
    if (seen->hintShown && tapCount_ == 0) {
        if (now >= startAt_) tap();
        return;
    }
    if (!before || !before->turtleSeen || seen->t <= before->t) return;

    // Where the turtle is by now: carried on from the last sighting, through the taps since.
    float v = static_cast<float>((seen->y - before->y) / (seen->t - before->t));
    float y = seen->y;
    double at = seen->t;
    for (double t : taps_) {
        if (t <= seen->t) continue;
        const float dt = static_cast<float>(t - at);
        y += v * dt + 0.5f * gravity_ * dt * dt;
        v = lift_ > 0.0f ? lift_ : std::max(v, 0.0f);
        at = t;
    }
    const float dt = static_cast<float>(now - at);
    y += v * dt + 0.5f * gravity_ * dt * dt;
    v += gravity_ * dt;

    // The next wall still to get through, or the middle of the sky while none is in sight.
    float target = 0.0f;
    for (const auto& [gap, farEdge] : seen->walls)
        if (farEdge > seen->x - seen->half) {
            target = gap;
            break;
        }
    // A tap lifts the turtle by its rise and it sinks back: tap low enough that the swing's top
    // stays well inside the gap.
    const float rise = lift_ > 0.0f && gravity_ < 0.0f ? lift_ * lift_ / (-2.0f * gravity_) : 1.2f;
    if (y < target - rise * 0.75f && v <= 0.5f) tap();
    while (!taps_.empty() && taps_.front() < now - 2.0) taps_.erase(taps_.begin());
}
