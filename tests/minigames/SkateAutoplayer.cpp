#include "SkateAutoplayer.h"

#include "minigames/skate/SkateTile.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kHorizon = 1.6;    // how far ahead it thinks, seconds
constexpr double kStep = 1.0 / 30;  // how finely
// A tap's press and release take a frame each; the pad acts on the release, and the turtle moves
// at the physics step of the frame after.
constexpr double kEffect = 3.0 * kFrame;
// What the eye takes for the part that collides: the drawn turtle less its head and wheels.
constexpr float kBodyShare = 0.8f;

Vector2 DrawnHalf(const SceneObject& o) {
    const auto* r = o.GetComponent<SpriteRenderer>();
    if (!r || !r->sprite) return {0.0f, 0.0f};
    return r->sprite->WorldSize() * 0.5f;
}

// A control's centre as the finger aims at it: the middle of its mark, or of itself.
bool CentreOf(const Engine& engine, const std::string& name, Vector2& out) {
    const SceneObject* o = engine.Find(name);
    if (!o || !o->ActiveInHierarchy()) return false;
    const UiRect* r = o->GetComponent<UiRect>();
    const Canvas* canvas = r ? r->GetCanvas() : nullptr;
    if (!canvas) return false;
    const RectF c = r->CanvasRect();
    out = HumanLimits::ScreenToReference(canvas->CanvasToScreen({c.x + c.w / 2.0f, c.y + c.h / 2.0f}));
    return true;
}

// A finger that overshoots the edge of the screen touches the edge.
Vector2 OnScreen(Vector2 reference) {
    const Vector2 corner = HumanLimits::ScreenToReference({static_cast<float>(Screen::Width()), 0.0f});
    return {std::clamp(reference.x, 0.0f, corner.x - 1.0f), std::clamp(reference.y, 0.0f, corner.y - 1.0f)};
}

float Median(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

SkateAutoplayer::SkateAutoplayer(Engine& engine, InputPlayer& input, Limits limits, std::uint32_t seed, double startAt)
    : engine_(&engine), hand_(input, limits, seed), startAt_(startAt) {}

void SkateAutoplayer::Look(double now) {
    const Camera* cam = Camera::Main();
    if (!cam) return;
    Sight s;
    s.t = now;
    const Vector2 c = cam->GetTransform().Position().XY();
    const float halfH = cam->orthographicSize, halfW = halfH * cam->Aspect();
    auto onScreen = [&](Vector2 p, Vector2 half) {
        return p.x + half.x >= c.x - halfW && p.x - half.x <= c.x + halfW && p.y + half.y >= c.y - halfH &&
               p.y - half.y <= c.y + halfH;
    };
    if (const SceneObject* look = engine_->Find("TurtleSprite"); look && look->ActiveInHierarchy()) {
        const Vector2 p = look->transform.Position().XY();
        const Vector2 half = DrawnHalf(*look);
        if (onScreen(p, half)) {
            s.turtleSeen = true;
            s.turtle = p;
            s.half = half;
        }
    }
    for (Skate::SkateTile* t : engine_->FindObjectsOfType<Skate::SkateTile>()) {
        const Vector2 p = t->GetTransform().Position().XY();
        const Vector2 half = DrawnHalf(t->Object());
        if (onScreen(p, half)) s.tiles.push_back({&t->Object(), p, half});
    }
    s.startShown = CentreOf(*engine_, "StartButton", startButton_);
    s.padsShown = CentreOf(*engine_, "JumpButtonMark", jumpPad_);
    CentreOf(*engine_, "DownButtonMark", dropPad_);
    sights_.Add(now, std::move(s));
    Learn();
    sights_.ForgetBefore(now - hand_.Get().lag - 2.0, 150);
}

const SkateAutoplayer::Sight* SkateAutoplayer::Before(const Sight& s, double seconds) const {
    const Sight* found = nullptr;
    for (std::size_t i = 0; i < sights_.Size(); ++i)
        if (sights_.TimeOf(i) <= s.t - seconds + 1e-9) found = &sights_[i];
    return found;
}

float SkateAutoplayer::TileSpeed(const Sight& now, const Box& tile) const {
    const Sight* before = Before(now, 0.1);
    if (!before) return 0.0f;
    for (const Box& b : before->tiles)
        if (b.id == tile.id) {
            const float v = static_cast<float>((b.at.x - tile.at.x) / (now.t - before->t));
            // A tile that jumped back to the right has been recycled: it is a new one.
            if (v >= 0.0f && v < 30.0f) return v;
        }
    return 0.0f;
}

// What watching teaches: where the road is, how hard things fall, how far a jump and a drop send
// the turtle. Each from the middle of several sightings, so one odd frame misleads nothing.
void SkateAutoplayer::Learn() {
    const std::size_t n = sights_.Size();
    if (n < 13) return;
    const Sight& a = sights_[n - 13];
    const Sight& b = sights_[n - 7];
    const Sight& c = sights_[n - 1];
    if (!a.turtleSeen || !b.turtleSeen || !c.turtleSeen) return;
    auto bottom = [](const Sight& s) { return s.turtle.y - s.half.y; };
    bool resting = true;
    for (std::size_t i = n - 7; i < n; ++i)
        if (!sights_[i].turtleSeen || std::abs(bottom(sights_[i]) - bottom(c)) > 1e-3f) resting = false;
    if (resting && sights_[n - 1].padsShown) {
        model_.road = bottom(c);
        model_.roadKnown = true;
        return;
    }
    if (!model_.roadKnown) return;
    auto pressedIn = [&](double from, double to) {
        for (const Press& p : mine_)
            if (p.at >= from && p.at <= to) return true;
        return false;
    };
    const bool airborne = bottom(a) > model_.road + 0.05f && bottom(b) > model_.road + 0.05f && bottom(c) > model_.road + 0.05f;
    if (airborne && !pressedIn(a.t - 0.4, c.t)) {
        const double v1 = (bottom(b) - bottom(a)) / (b.t - a.t), v2 = (bottom(c) - bottom(b)) / (c.t - b.t);
        const double g = -(v2 - v1) / ((c.t - a.t) / 2.0);
        if (g > 1.0) {
            gravityGuesses_.push_back(static_cast<float>(g));
            if (gravityGuesses_.size() > 9) gravityGuesses_.erase(gravityGuesses_.begin());
            model_.gravity = Median(gravityGuesses_);
        }
    }
    // The top of a jump from the road is as high as v² / 2g.
    const Sight& p0 = sights_[n - 3];
    const Sight& p1 = sights_[n - 2];
    if (p0.turtleSeen && p1.turtleSeen && bottom(p1) > bottom(p0) && bottom(p1) >= bottom(c) &&
        bottom(p1) > model_.road + 1.0f) {
        const Press* last = nullptr;
        for (const Press& p : mine_)
            if (p.at <= p1.t) last = &p;
        if (last && last->move == Move::Jump && p1.t - last->at < 1.5) {
            const Sight* take = sights_.At(last->at - 3.0 * kFrame);
            if (take && take->turtleSeen && std::abs(bottom(*take) - model_.road) < 1e-3f)
                // Anything that cut a jump short (a drop) only lowers its top: the highest tells
                // the jump's strength, with gravity as it is known by then.
                jumpGuesses_.push_back(bottom(p1) - model_.road);
        }
    }
    if (!jumpGuesses_.empty())
        model_.jumpSpeed = std::sqrt(2.0f * model_.gravity * *std::max_element(jumpGuesses_.begin(), jumpGuesses_.end()));
    // A drop in the air: the fall before it and after it, less what gravity did in between.
    for (const Press& p : mine_) {
        if (p.move != Move::Drop || c.t < p.at + 0.2 || c.t - kFrame >= p.at + 0.2) continue;
        const Sight* a1 = sights_.At(p.at - kFrame);
        const Sight* a0 = a1 ? Before(*a1, 0.1) : nullptr;
        const Sight* b0 = sights_.At(p.at + 0.08);
        if (!a0 || !a1 || !b0 || !a0->turtleSeen || !a1->turtleSeen || !b0->turtleSeen) continue;
        if (pressedIn(a0->t - 0.1, p.at - 0.01) || pressedIn(p.at + 0.01, c.t)) continue;
        if (bottom(*a0) < model_.road + 0.3f || bottom(*a1) < model_.road + 0.3f) continue;
        const double va = (bottom(*a1) - bottom(*a0)) / (a1->t - a0->t);
        const double vb = (bottom(c) - bottom(*b0)) / (c.t - b0->t);
        const double gap = (c.t + b0->t) / 2.0 - (a1->t + a0->t) / 2.0;
        const double change = va - model_.gravity * gap - vb;
        if (change > 0.5) model_.dropChange = static_cast<float>(change);
    }
}

SkateAutoplayer::Outcome SkateAutoplayer::Simulate(State s, double from, const Sight& seen,
                                                   const std::vector<Press>& presses) const {
    const Model& m = model_;
    const float hx = seen.half.x * kBodyShare, height = 2.0f * seen.half.y * kBodyShare;
    const float x = seen.turtle.x;
    std::vector<std::pair<Box, float>> tiles;
    for (const Box& b : seen.tiles) tiles.push_back({b, TileSpeed(seen, b)});
    const double end = from + kHorizon;
    // Past the horizon it goes on a while without moves: a plan that ends in the air is only as
    // good as where it comes down, and one that lands in front of a tile is no plan at all.
    const double limit = end + 0.6;
    std::vector<Press> due = presses;
    std::sort(due.begin(), due.end(), [](const Press& a, const Press& b) { return a.at < b.at; });
    std::size_t next = 0;
    // Room beyond this much is room enough: more does not make a plan better.
    float margin = 1.0f;
    for (int i = 0;; ++i) {
        const double t = seen.t + kStep * i;
        if (t >= limit) break;
        for (; next < due.size() && due[next].at < t + kStep && due[next].at < end; ++next) {
            const Press& p = due[next];
            if (p.move == Move::Jump && s.jumps > 0) {
                s.vy = m.jumpSpeed;
                --s.jumps;
            } else if (p.move == Move::Drop && s.y > m.road + 0.01f) {
                s.vy -= m.dropChange;
                s.phaseLeft = m.dropSeconds;
            }
        }
        if (s.phaseLeft <= 0.0f && s.y < m.road - 0.01f) {
            // Sunk into the road by a drop, it is pushed back up, not in one go.
            s.y = std::min(m.road, s.y + 10.0f * static_cast<float>(kStep));
            s.vy = 0.0f;
            s.jumps = 2;
        } else {
            s.vy -= m.gravity * static_cast<float>(kStep);
            s.y += s.vy * static_cast<float>(kStep);
            if (s.phaseLeft <= 0.0f && s.y < m.road && s.y > m.road - 0.5f) {
                s.y = m.road;
                s.vy = 0.0f;
                s.jumps = 2;
            }
        }
        s.phaseLeft -= static_cast<float>(kStep);
        if (t < from) continue;  // what has already happened cannot be judged now
        for (const auto& [b, v] : tiles) {
            const float bx = b.at.x - v * static_cast<float>(t - seen.t);
            const float gapX = std::abs(bx - x) - (b.half.x + hx);
            if (gapX >= 0.0f) continue;
            // Passing over or under a tile: how much room there is.
            const float gapY = std::max(b.at.y - b.half.y - (s.y + height), s.y - (b.at.y + b.half.y));
            if (gapX < 0.0f && gapY < 0.0f && s.phaseLeft <= 0.0f) return {std::min(t - from, kHorizon * 0.99), gapY};
            margin = std::min(margin, std::max(gapY, 0.0f));
        }
    }
    return {kHorizon, margin};
}

void SkateAutoplayer::Act(double now) {
    const Sight* seen = sights_.At(now - hand_.Get().lag);
    if (!seen) return;
    if (seen->startShown && !seen->padsShown) {
        // One tap, then it waits to see whether the run began before trying again.
        if (now >= startAt_ && now - startTapped_ > 1.0 && hand_.Tap(now, OnScreen(startButton_ + Vector2{hand_.Noise(), hand_.Noise()})))
            startTapped_ = now;
        return;
    }
    if (!seen->padsShown || !seen->turtleSeen || !model_.roadKnown) return;
    // A person thinks a few times a second, not every frame.
    if (now - lastDecide_ < 2.0 * kFrame - 1e-9) return;
    lastDecide_ = now;

    // The turtle as it was seen, and how it moved just before.
    auto bottom = [](const Sight& s) { return s.turtle.y - s.half.y; };
    State s{bottom(*seen), 0.0f, 2, 0.0f};
    if (const Sight* before = Before(*seen, 0.1); before && before->turtleSeen) {
        const float dt = static_cast<float>(seen->t - before->t);
        if (dt > 0.0f && !(std::abs(s.y - model_.road) < 1e-3f && std::abs(bottom(*before) - model_.road) < 1e-3f))
            s.vy = (s.y - bottom(*before)) / dt - model_.gravity * dt / 2.0f;
    }
    // Jumps spent since it last saw the turtle ride.
    double landed = -1.0;
    for (std::size_t i = 1; i < sights_.Size(); ++i) {
        const Sight& a = sights_[i - 1];
        const Sight& b = sights_[i];
        if (b.t > seen->t || !a.turtleSeen || !b.turtleSeen) continue;
        if (std::abs(bottom(b) - model_.road) > 1e-3f) continue;
        // Not while its own jump is on its way: the turtle has not left yet.
        bool pending = false;
        for (const Press& p : mine_)
            if (p.move == Move::Jump && p.at <= b.t + 1e-9 && b.t < p.at + 0.1) pending = true;
        if (!pending) landed = b.t;
    }
    for (const Press& p : mine_)
        if (p.move == Move::Jump && p.at > landed && p.at <= seen->t) --s.jumps;
    s.jumps = std::max(0, s.jumps);
    std::vector<Press> done;
    for (const Press& p : mine_)
        if (p.at > seen->t) done.push_back(p);

    // Getting the feel, while no tile is near: a jump from the road, then a drop at its top.
    if (practice_ < 2) {
        bool near = false;
        for (const Box& b : seen->tiles) {
            const float v = TileSpeed(*seen, b);
            if (b.at.x - seen->turtle.x < std::max(v, 3.0f) * 2.5f) near = true;
        }
        const bool riding = std::abs(s.y - model_.road) < 1e-3f && s.vy == 0.0f;
        if (!near && hand_.CanPress(now) && ((practice_ == 0 && riding && done.empty()) || (practice_ == 1 && !riding && s.vy < 0.0f && done.empty()))) {
            const Move move = practice_ == 0 ? Move::Jump : Move::Drop;
            if (hand_.Tap(now, OnScreen((move == Move::Jump ? jumpPad_ : dropPad_) + Vector2{hand_.Noise(), hand_.Noise()}))) {
                mine_.push_back({now + kEffect, move});
                ++practice_;
            }
            return;
        }
        if (!near) return;
        practice_ = 2;  // no time left to try: play
    }

    struct Choice {
        Move first;
        Outcome out;
    };
    const bool canPress = hand_.CanPress(now);
    std::vector<Choice> choices;
    // Just before the board touches down a jump is a gamble: it may come a frame before the
    // landing and spend the last jump in the air. A person waits the moment out.
    const bool landing = s.y > model_.road + 1e-3f && s.vy < 0.0f && s.y - model_.road < -s.vy * 0.2f;
    for (Move first : {Move::None, Move::Jump, Move::Drop}) {
        if (first != Move::None && !canPress) continue;
        if (first == Move::Jump && landing) continue;
        // A drop on the road only sinks the turtle into it for a moment: a person learns that soon.
        if (first == Move::Drop && s.y < model_.road + 0.05f) continue;
        Outcome best{-1.0, -1.0f};
        // The later move on a grid of fixed moments, so that waiting a frame does not change
        // what waiting can still do.
        const double gridStart = std::ceil((now + kEffect + (first != Move::None ? hand_.Get().tapGap : 0.0)) / 0.05) * 0.05;
        for (int k = 0; k <= 28; ++k) {
            for (Move second : {Move::Jump, Move::Drop}) {
                if (k == 0 && second == Move::Drop) continue;  // k 0: no second move
                std::vector<Press> plan = done;
                if (first != Move::None) plan.push_back({now + kEffect, first});
                if (k > 0) {
                    const double at = gridStart + 0.05 * (k - 1);
                    plan.push_back({at, second});
                }
                const Outcome o = Simulate(s, now, *seen, plan);
                if (o.survives > best.survives + 1e-6 || (o.survives > best.survives - 1e-6 && o.margin > best.margin))
                    best = o;
                if (k == 0) break;
            }
        }
        choices.push_back({first, best});
    }
    const Choice* pick = &choices.front();
    for (const Choice& c : choices) {
        const bool longer = c.out.survives > pick->out.survives + 1e-6;
        const bool clearer = c.out.survives > pick->out.survives - 1e-6 && c.out.margin > pick->out.margin + 0.05f;
        if (longer || clearer) pick = &c;
    }
    if (pick->first == Move::None) return;
    const Vector2 aim = pick->first == Move::Jump ? jumpPad_ : dropPad_;
    if (hand_.Tap(now, OnScreen(aim + Vector2{hand_.Noise(), hand_.Noise()}))) {
        mine_.push_back({now + kEffect, pick->first});
    }
}
