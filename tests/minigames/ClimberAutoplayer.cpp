#include "ClimberAutoplayer.h"

#include "minigames/jumpup/Platform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace engine;

namespace {

// Where something swinging between the edges of the view at `speed` is `seconds` later, turning
// at the edges as the eye has seen the ledges do.
float Swing(float x, float speed, float seconds, float edge) {
    const float span = 2.0f * edge;
    float q = std::fmod(x + speed * seconds + edge, 2.0f * span);
    if (q < 0.0f) q += 2.0f * span;
    return q <= span ? q - edge : 2.0f * span - q - edge;
}

// Between the two sightings a speed is estimated from: six frames, a tenth of a second.
constexpr std::size_t kSpanFrames = 6;
constexpr double kSpan = 0.1;

}  // namespace

ClimberAutoplayer::ClimberAutoplayer(Engine& engine, InputPlayer& input, Limits limits, std::uint32_t seed, double startAt)
    : engine_(&engine), hand_(input, limits, seed), startAt_(startAt) {}

void ClimberAutoplayer::Look(double now) {
    const Camera* cam = Camera::Main();
    if (!cam) return;
    Sight s;
    s.t = now;
    const float camY = cam->GetTransform().Position().y;
    const float halfH = cam->orthographicSize;
    const float halfW = halfH * cam->Aspect();
    s.viewHalfWidth = halfW;
    auto onScreen = [&](Vector2 p, Vector2 half) {
        return p.x + half.x >= -halfW && p.x - half.x <= halfW && p.y + half.y >= camY - halfH && p.y - half.y <= camY + halfH;
    };
    if (SceneObject* t = engine_->Find("Turtle")) {
        const Vector2 p = t->transform.Position().XY();
        const Vector2 half = HumanLimits::DrawnHalf(*t);
        if (onScreen(p, half)) {
            s.turtleSeen = true;
            s.turtle = p;
            s.turtleHalf = half.y;
        }
    }
    s.hintShown = engine_->Find("StartHint") != nullptr;
    std::vector<std::pair<SceneObject*, const SceneObject*>> ledges;  // a ledge and its snail, if any
    if (SceneObject* ground = engine_->Find("Ground")) ledges.push_back({ground, nullptr});
    for (JumpUp::Platform* p : engine_->FindObjectsOfType<JumpUp::Platform>()) ledges.push_back({&p->Object(), p->snailSprite.Get()});
    for (const auto& [ledge, snail] : ledges) {
        const Vector2 at = ledge->transform.Position().XY();
        const Vector2 half = HumanLimits::DrawnHalf(*ledge);
        if (!onScreen(at, half)) continue;
        const bool snailShown = snail && snail->ActiveInHierarchy();
        const Vector2 snailHalf = snailShown ? HumanLimits::DrawnHalf(*snail) : Vector2{};
        const Vector2 snailAt = snailShown ? snail->transform.Position().XY() : at;
        s.ledges.push_back({ledge, at, half.x, half.y, snailShown, snailHalf.x, snailAt, snailHalf.y});
    }
    sights_.Add(now, std::move(s));
    // Gravity, learnt the way a player gets a feel for it: the turtle's fall over three sightings,
    // the middle of the last few guesses, so that a bounce in between misleads nothing.
    const std::size_t n = sights_.Size();
    if (n > 2 * kSpanFrames) {
        const Sight& a = sights_[n - 1 - 2 * kSpanFrames];
        const Sight& b = sights_[n - 1 - kSpanFrames];
        const Sight& c = sights_[n - 1];
        if (a.turtleSeen && b.turtleSeen && c.turtleSeen) {
            const double d1 = (b.turtle.y - a.turtle.y) / (b.t - a.t);
            const double d2 = (c.turtle.y - b.turtle.y) / (c.t - b.t);
            const double accel = (d2 - d1) / ((c.t - a.t) / 2.0);
            if (accel < -1.0) {
                guesses_.push_back(static_cast<float>(-accel));
                if (guesses_.size() > 9) guesses_.erase(guesses_.begin());
                std::vector<float> sorted = guesses_;
                std::sort(sorted.begin(), sorted.end());
                gravity_ = sorted[sorted.size() / 2];
            }
        }
    }
    sights_.ForgetBefore(now - hand_.Get().lag - 3 * kSpan, 4 * kSpanFrames);
}

ClimberAutoplayer::Plan ClimberAutoplayer::Choose(const Sight& seen, const Sight& before, double ahead) const {
    Plan plan;
    if (!seen.turtleSeen) return plan;
    const float g = gravity_;
    const double span = seen.t - before.t;
    // The turtle now, from where it was and how fast it went between the two sightings.
    float vy = 0.0f;
    if (span > 0 && before.turtleSeen) vy = static_cast<float>((seen.turtle.y - before.turtle.y) / span - g * span / 2.0);
    const float lead = static_cast<float>(ahead);
    const float bottom = seen.turtle.y + vy * lead - g * lead * lead / 2.0f - seen.turtleHalf;
    vy -= g * lead;
    const float turtleX = seen.turtle.x;
    const float half = seen.turtleHalf;
    const float apex = vy > 0.0f && g > 0.0f ? bottom + vy * vy / (2.0f * g) : bottom;
    auto speedOf = [&](const Ledge& l) {
        if (span <= 0) return 0.0f;
        for (const Ledge& o : before.ledges)
            if (o.id == l.id) return static_cast<float>((l.at.x - o.at.x) / span);
        return 0.0f;
    };
    // Seconds from now until the turtle's feet come down to `height`.
    auto fallTime = [&](float height) {
        if (g <= 0.0f) return 0.3f;  // no feel for the fall yet: soon
        return (vy + std::sqrt(std::max(0.0f, vy * vy + 2.0f * g * (bottom - height)))) / g;
    };
    const float edge = seen.viewHalfWidth;
    const float fingerUnits = static_cast<float>(hand_.Get().maxSpeed / (Screen::Width() / (2.0f * edge)));

    float bestTop = -1e9f;
    bool bestClear = false;
    for (const Ledge& l : seen.ledges) {
        const float top = l.at.y + l.halfHeight;
        // Rising, the turtle has to clear the ledge; falling, one just under its feet still catches it.
        if (top > (vy > 0.0f ? apex - 0.3f : bottom + 0.2f)) continue;
        const float land = fallTime(top);
        const float lx = Swing(l.at.x, speedOf(l), lead + land, edge);
        float x = lx;
        int side = 0;
        if (l.snail) {
            // Beside the snail, halfway between it and the end of the ledge.
            const float off = (l.snailHalfWidth + l.halfWidth) / 2.0f + half;
            // The side it is already going for, or else the nearer one; the other one where the
            // screen's edge leaves no room.
            side = l.id == aimLedge_ && aimSide_ != 0 ? aimSide_ : (turtleX < lx ? -1 : 1);
            if (std::abs(lx + static_cast<float>(side) * off) > edge - half / 2.0f) side = -side;
            x = lx + static_cast<float>(side) * off;
        }
        if (std::abs(x) > edge - half / 2.0f) continue;
        if (std::abs(x - turtleX) > fingerUnits * land * 0.8f + 0.2f) continue;
        // No snail under the turtle on the way down to it.
        bool safe = true;
        for (const Ledge& m : seen.ledges) {
            const float mTop = m.at.y + m.halfHeight;
            if (!m.snail || &m == &l || mTop <= top || mTop > apex) continue;
            const float mx = Swing(m.at.x, speedOf(m), lead + fallTime(mTop), edge);
            if (std::abs(mx - x) < m.snailHalfWidth + half + 0.3f) safe = false;
        }
        if (!safe) continue;
        const bool clear = !l.snail;
        if (clear < bestClear) continue;
        if (clear == bestClear && top <= bestTop) continue;
        bestClear = clear;
        bestTop = top;
        plan = {true, l.id, side, x};
    }
    return plan;
}

void ClimberAutoplayer::Act(double now) {
    const double since = now - lastAct_;
    lastAct_ = now;
    const Sight* seen = sights_.At(now - hand_.Get().lag);
    if (!seen) return;
    if (!hand_.Pressed()) {
        if (now < startAt_ || !seen->turtleSeen || !seen->hintShown) return;
        const Vector2 turtle = HumanLimits::ToReference(seen->turtle);
        const Vector2 press = turtle + Vector2{hand_.Noise(), hand_.Noise()};
        if (hand_.Down(now, press)) {
            lastPress_ = now;
            grab_ = turtle.x - press.x;
        }
        return;
    }
    // A press that missed the turtle leaves the hint up: let go and try again.
    if (seen->hintShown && seen->t > lastPress_ + 0.05) {
        hand_.Up(now);
        return;
    }
    if (!seen->turtleSeen) return;
    const Sight* before = nullptr;
    for (std::size_t i = 0; i < sights_.Size(); ++i)
        if (&sights_[i] == seen) before = i >= kSpanFrames ? &sights_[i - kSpanFrames] : &sights_[0];
    const Plan plan = Choose(*seen, before ? *before : *seen, now - seen->t);
    if (!plan.found) return;
    if (plan.ledge != aimLedge_ || plan.side != aimSide_) {
        aimLedge_ = plan.ledge;
        aimSide_ = plan.side;
        aimError_ = hand_.Noise();
    }
    // The turtle goes with the finger's movement, so the finger aims as far from the target as
    // it was from the turtle when it pressed.
    const float aim = HumanLimits::ToReference({plan.x, 0.0f}).x + aimError_ - grab_;
    hand_.MoveToward(now, {aim, hand_.Finger().y}, since);
}
