#include "minigames/tiles/Tile.h"

#include "minigames/tiles/GameManager.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace Project {
namespace {

UiRect* RectOf(Image* image) { return image ? image->Object().GetComponent<UiRect>() : nullptr; }

// A turn cut short by the next tap leaves the card part-way; it snaps back to a whole number,
// halves to the even one. A card caught nearly edge-on would snap to 0 and stay invisible, so it
// goes to the face it was nearer instead.
float Snap(float v) {
    const float whole = std::nearbyint(v);
    if (whole != 0.0f) return whole;
    return std::signbit(v) ? -1.0f : 1.0f;
}

}  // namespace

Image* Tile::CardImage() const {
    Button* b = _button.Get();
    return b ? b->TargetGraphic() : nullptr;
}

void Tile::OnCreate() { _button = Object().GetComponent<Button>(); }

// Hidden tiles must never answer, so the listener lives exactly as long as the tile is shown.
void Tile::OnEnable() {
    if (Button* b = _button.Get(); b && _listener == 0) _listener = b->AddListener([this] { SendResult(); });
}

void Tile::OnDisable() {
    if (Button* b = _button.Get(); b && _listener != 0) b->RemoveListener(_listener);
    _listener = 0;
}

void Tile::SendResult() {
    if (!tileContent) return;
    const double now = Time::GameTimeExact();
    if (now < _ownTapUntil) return;
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    _ownTapUntil = now + kTurnSeconds;
    manager->ReceiveResult(tileContent->isAngry);
}

void Tile::Flip(const TileContent& content) {
    tileContent = content;
    StartRoutine(ChangeSpriteAndRotateZ());
    const Vector3 newScale = FlipRandomComponent();
    const UiRect* card = RectOf(CardImage());
    const Vector3 previousScale = card ? card->localScale : Vector3{1.0f, 1.0f, 1.0f};
    StartRoutine(RotateScale(newScale, previousScale));
}

Vector3 Tile::FlipRandomComponent() {
    const float r = Random::Range(0.0f, 1.0f);
    const UiRect* card = RectOf(CardImage());
    const Vector3 s = card ? card->localScale : Vector3{1.0f, 1.0f, 1.0f};
    float x = s.x, y = s.y;
    if (r < 0.5f)
        x = s.x >= 1.0f ? -1.0f : 1.0f;
    else
        y = s.y >= 1.0f ? -1.0f : 1.0f;
    return {Snap(x), Snap(y), s.z};
}

Routine Tile::ChangeSpriteAndRotateZ() {
    co_await Wait(kSwapSeconds);
    if (Image* face = _image.Get(); face && tileContent) face->sprite = tileContent->sprite;
    const float r = Random::Range(0.0f, 1.0f);
    if (UiRect* card = RectOf(CardImage())) card->Rotate(r < 0.5f ? 0.0f : 90.0f);
}

Routine Tile::RotateScale(Vector3 newScale, Vector3 previousScale) {
    float progress = 0.0f;
    while (progress < kTurnSeconds) {
        progress += Time::DeltaTime();
        const float t = std::clamp(progress * 2.5f, 0.0f, 1.0f);
        if (UiRect* card = RectOf(CardImage()))
            card->localScale = {previousScale.x + (newScale.x - previousScale.x) * t,
                                previousScale.y + (newScale.y - previousScale.y) * t,
                                previousScale.z + (newScale.z - previousScale.z) * t};
        co_await NextFrame();
    }
    if (UiRect* card = RectOf(CardImage())) card->localScale = newScale;
    co_await NextFrame();
}

}  // namespace Project
