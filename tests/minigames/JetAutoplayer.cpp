#include "JetAutoplayer.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
// The turtle looks about a unit wide.
constexpr float kTurtleHalfWidth = 0.5f;
}  // namespace

JetAutoplayer::JetAutoplayer(Engine& engine, InputSystem& input, PlayerSettings settings, std::uint64_t seed)
    : engine_(&engine),
      hand_(input, settings, seed, {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
            {Screen::Width() / 2.0f, Screen::Height() * 0.6f}),
      eyes_(settings.lag) {}

// Only what is drawn inside the view: the turtle and each wall, told by their pictures.
JetAutoplayer::View JetAutoplayer::Look() const {
    View v;
    Camera* cam = Camera::Main();
    if (!cam) return v;
    const float halfW = cam->orthographicSize * cam->Aspect();
    const Vector3 c = cam->GetTransform().Position();
    if (SceneObject* t = engine_->Find("Turtle")) {
        v.turtle = true;
        v.x = t->transform.Position().x;
        v.y = t->transform.Position().y;
    }
    for (const auto& o : engine_->Objects()) {
        if (o->name != "Obstacle(Clone)" || !o->ActiveInHierarchy() || o->IsRemoved()) continue;
        const SceneObject* top = o->FindChild("Top");
        const SceneObject* bottom = o->FindChild("Bottom");
        if (!top || !bottom) continue;
        const auto* art = top->GetComponent<SpriteRenderer>();
        const float half = art && art->sprite ? art->sprite->WorldSize().x / 2.0f : 0.0f;
        const float x = o->transform.Position().x;
        if (x + half < c.x - halfW || x - half > c.x + halfW) continue;
        // The gap is what is open between the two pictures' inner ends.
        const float topEnd = top->transform.Position().y - art->sprite->WorldSize().y / 2.0f;
        const float bottomEnd = bottom->transform.Position().y + art->sprite->WorldSize().y / 2.0f;
        v.walls.push_back({(topEnd + bottomEnd) / 2.0f, x + half});
    }
    std::sort(v.walls.begin(), v.walls.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return v;
}

void JetAutoplayer::BeforeFrame() {
    const double now = engine_->GameTime();
    tappedAt_.reset();
    eyes_.See(now, Look());
    double t0 = 0.0, t1 = 0.0, t2 = 0.0;
    const View* seen = eyes_.Seen(now, 0, &t0);
    const View* before = eyes_.Seen(now, 1, &t1);
    const View* earlier = eyes_.Seen(now, 2, &t2);
    if (!seen) return;

    // Not started yet: a first tap, once the player has had a look.
    if (!seen->turtle) return;
    const Vector2 aim{Screen::Width() / 2.0f, Screen::Height() * 0.6f};
    if (taps_ == 0) {
        if (now > 0.6 && hand_.Tap(now, aim)) {
            tappedAt_ = hand_.Finger();
            ++taps_;
            myTaps_.push_back(now);
        }
        return;
    }
    if (!before || !before->turtle || t0 <= t1) return;

    // Speed from two looks, and what the looks teach: the pull when nothing was tapped between
    // them, the lift right after a tap.
    const float vy = (seen->y - before->y) / static_cast<float>(t0 - t1);
    auto tappedIn = [this](double from, double to) {
        return std::any_of(myTaps_.begin(), myTaps_.end(), [&](double t) { return t > from && t <= to; });
    };
    if (earlier && earlier->turtle && t1 > t2 && !tappedIn(t2 - 0.05, t0)) {
        const float v0 = (before->y - earlier->y) / static_cast<float>(t1 - t2);
        const float a = (vy - v0) / static_cast<float>(t0 - t1);
        if (a < -1.0f && a > -60.0f && vy != 0.0f) gravity_ = gravity_ == 0.0f ? a : 0.8f * gravity_ + 0.2f * a;
    }
    if (tappedIn(t1 - 0.05, t1) && vy > 0.0f) lift_ = std::max(lift_, vy);

    // Where the turtle is by now: carried on from the last look, through any taps since.
    float y = seen->y, v = vy;
    double at = t0;
    for (double tap : myTaps_) {
        if (tap <= t0) continue;
        const float dt = static_cast<float>(tap - at);
        y += v * dt + 0.5f * gravity_ * dt * dt;
        v = lift_ > 0.0f ? lift_ : std::max(v, 0.0f);
        at = tap;
    }
    const float dt = static_cast<float>(now - at);
    y += v * dt + 0.5f * gravity_ * dt * dt;
    v += gravity_ * dt;

    // The next wall still to get through, or the middle of the sky when none is in sight.
    float target = 0.0f;
    for (const auto& [gap, farEdge] : seen->walls)
        if (farEdge > seen->x - kTurtleHalfWidth) {
            target = gap;
            break;
        }
    // A tap lifts the turtle by its rise and it sinks back: tap at the bottom of a swing centred on the gap.
    const float rise = lift_ > 0.0f && gravity_ < 0.0f ? lift_ * lift_ / (-2.0f * gravity_) : 1.2f;
    if (y < target - rise * 0.75f && v <= 0.5f && hand_.Tap(now, aim)) {
        tappedAt_ = hand_.Finger();
        ++taps_;
        myTaps_.push_back(now);
    }
    while (!myTaps_.empty() && myTaps_.front() < now - 2.0) myTaps_.erase(myTaps_.begin());
}
