#include "TilesAutoplayer.h"

#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// The middle of a UI object as a screenshot shows it.
Vector2 OnScreen(const SceneObject& o) {
    const Vector2 c = o.GetComponent<UiRect>()->CanvasRect().Center();
    return {c.x, 1920.0f - c.y};
}

float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

TilesAutoplayer::TilesAutoplayer(Engine& engine, InputPlayer& input, HumanLimits::Limits limits, std::uint32_t seed,
                                 double startAt)
    : engine_(&engine), hand_(input, limits, seed), startAt_(startAt) {}

void TilesAutoplayer::Look(double now) {
    Sight s;
    UiSystem::UpdateAllLayouts();
    if (SceneObject* start = UiSystem::FindUiObject(*engine_, "StartButton")) {
        s.startShown = true;
        s.start = OnScreen(*start);
    }
    // What an angry face looks like: the start panel shows one.
    if (!angryLook_)
        if (SceneObject* hint = UiSystem::FindUiObject(*engine_, "HintAngry")) angryLook_ = hint->GetComponent<Image>()->sprite;
    s.overShown = UiSystem::FindUiObject(*engine_, "GameOverPanel") != nullptr;
    if (!s.startShown && !s.overShown)
        for (int i = 1; i <= 64; ++i) {
            SceneObject* tile = UiSystem::FindUiObject(*engine_, "Tile" + std::to_string(i));
            SceneObject* card = tile ? tile->FindChild("Card") : nullptr;
            SceneObject* face = card ? card->FindChild("Face") : nullptr;
            if (!face) continue;
            const Vector3 scale = card->GetComponent<UiRect>()->localScale;
            const float width = std::min(std::abs(scale.x), std::abs(scale.y));
            // A card that is narrowing is turning away: its face is about to change.
            float before = 1.0f;
            for (const SeenTile& t : last_)
                if (t.id == tile) before = t.width;
            const bool readable = width >= 0.6f && width >= before;
            s.tiles.push_back({tile, OnScreen(*tile), width, face->GetComponent<Image>()->sprite == angryLook_, readable});
        }
    last_ = s.tiles;
    sightings_.Add(now, std::move(s));
    sightings_.ForgetBefore(now - hand_.Get().lag - 0.5, 2);
}

void TilesAutoplayer::Act(double now) {
    const double seenAt = now - hand_.Get().lag;
    const Sight* s = sightings_.At(seenAt);
    if (!s || s->overShown) return;
    if (s->startShown) {
        if (lastTap_ < 0 && now >= startAt_ && hand_.Tap(now, {s->start.x + hand_.Noise(), s->start.y + hand_.Noise()}))
            lastTap_ = now;
        return;
    }
    if (!aiming_) {
        // Only a board seen after the last tap tells what that tap turned up, and only once
        // every card faces the eye again.
        std::size_t taken = 0;
        for (std::size_t i = 0; i < sightings_.Size(); ++i)
            if (sightings_.TimeOf(i) <= seenAt + 1e-9) taken = i;
        if (sightings_.TimeOf(taken) <= lastTap_) return;
        const SeenTile* best = nullptr;
        for (const SeenTile& t : s->tiles) {
            if (!t.readable) return;
            if (t.angry && (!best || Distance(t.at, hand_.Finger()) < Distance(best->at, hand_.Finger()))) best = &t;
        }
        if (!best) return;
        aim_ = {best->at.x + hand_.Noise(), best->at.y + hand_.Noise()};
        aiming_ = true;
    }
    // The finger travels over the screen at its own speed, then presses.
    if (Distance(hand_.Finger(), aim_) > 0.5f) hand_.MoveToward(now, aim_, 1.0 / 60.0);
    if (Distance(hand_.Finger(), aim_) <= 0.5f && hand_.Tap(now, aim_)) {
        lastTap_ = now;
        aiming_ = false;
    }
}
