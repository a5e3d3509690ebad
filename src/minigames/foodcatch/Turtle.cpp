/*
 * Moves the catcher along one fixed height and settles what each thing it touches does to the run.
 * Drags and arrow keys both pass through StartIfWaiting and then MoveTo, so either can start the
 * run and neither gets past the view limits found in OnStart. Contacts and triggers meet in Touch,
 * which goes by the other object's name.
 */
#include "minigames/foodcatch/Turtle.h"

#include "minigames/foodcatch/CatchFeedback.h"
#include "minigames/foodcatch/PooledItem.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

#include <algorithm>

using namespace engine;

namespace FoodCatch {

void Turtle::OnStart() {
    if (Camera* cam = Camera::Main()) {
        minX_ = cam->ViewportToWorldPoint({0.0f, 0.0f, cam->nearClipPlane}).x + edgeMargin;
        maxX_ = cam->ViewportToWorldPoint({1.0f, 0.0f, cam->nearClipPlane}).x - edgeMargin;
    }
}

// With no camera it answers the turtle's own x, so a press records an offset of 0 and a drag
// leaves the turtle in place.
float Turtle::PointerX(const PointerEvent& e) const {
    Camera* cam = Camera::Main();
    return cam ? cam->ScreenToWorldPoint({e.screenPosition.x, e.screenPosition.y, 0.0f}).x : GetTransform().Position().x;
}

void Turtle::StartIfWaiting() {
    MinigamesManager* m = manager.Get();
    if (m && !m->gameStarted) m->StartGame();
}

void Turtle::MoveTo(float x) { GetTransform().SetPosition({std::clamp(x, minX_, maxX_), height, 0.0f}); }

// Turtle at 1, finger at 3: the offset is -2, and a drag to 3.5 puts the turtle at 1.5.
void Turtle::OnPointerDown(const PointerEvent& e) { grabOffset_ = GetTransform().Position().x - PointerX(e); }

void Turtle::OnPointerDrag(const PointerEvent& e) {
    StartIfWaiting();
    MoveTo(PointerX(e) + grabOffset_);
}

void Turtle::OnUpdate() {
    const bool left = Input::GetKeyDown(Key::Left), right = Input::GetKeyDown(Key::Right);
    if (!left && !right) return;
    StartIfWaiting();
    MoveTo(GetTransform().Position().x + (right ? keyStep : 0.0f) - (left ? keyStep : 0.0f));
}

void Turtle::Touch(const Contact& c) {
    if (!c.other) return;
    SceneObject& other = *c.other;
    MinigamesManager* m = manager.Get();
    CatchFeedback* f = feedback.Get();
    // Read before RemoveItem puts the item away, so the effect shows where it was caught.
    const Vector3 at = other.transform.Position();
    if (other.name == "Food") {
        if (m) {
            m->score += 1.0f;
            m->UpdateFields();
        }
        if (f) f->Caught(CatchFeedback::Kind::Food, at);
        RemoveItem(other);
    } else if (other.name == "Soap") {
        if (f) f->Caught(CatchFeedback::Kind::Soap, at);
        if (m) m->GameOver(RunEnd::Soap);
        GetEngine().Destroy(&Object());
    } else if (other.name == "Coin") {
        if (m) {
            m->money += 1;
            m->UpdateFields();
        }
        if (f) f->Caught(CatchFeedback::Kind::Coin, at);
        RemoveItem(other);
    }
}

}  // namespace FoodCatch
