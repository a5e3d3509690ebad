/*
 * Runs a button's listeners on a click and darkens its image while the pointer is down. Click
 * calls the scene's listeners first, then those added by code; pointer down and up change only the
 * tint.
 */
#include "platform/ui/Button.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace engine {

// Code-added listeners belong to the run that added them; a copy starts with the scene's only.
Button::Button(const Button& o)
    : Cloneable<Button>(o), UiPointerTarget(), interactable(o.interactable), sceneListeners_(o.sceneListeners_) {}

void Button::AddSceneListener(Listener listener) { sceneListeners_.push_back(std::move(listener)); }

Button::ListenerId Button::AddListener(Listener listener) {
    const ListenerId id = nextId_++;
    codeListeners_.push_back({id, std::move(listener)});
    return id;
}

void Button::RemoveListener(ListenerId id) {
    // Ids count up from one add to the next, so an id already removed matches nothing here.
    codeListeners_.erase(std::remove_if(codeListeners_.begin(), codeListeners_.end(), [&](const Added& a) { return a.id == id; }),
                         codeListeners_.end());
}

// Scene listeners stay and still run on later clicks.
void Button::RemoveAllListeners() { codeListeners_.clear(); }

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    UiSystem::SetSelected(&Object());
    // Listeners may rebuild this very button's listeners (or remove the button): run a snapshot.
    std::vector<Listener> run = sceneListeners_;
    for (const Added& a : codeListeners_) run.push_back(a.fn);
    // A listener removed by an earlier one still runs in this click; one added meanwhile waits for
    // the next.
    for (Listener& fn : run) fn();
}

Image* Button::TargetGraphic() const {
    if (Image* t = target_.Get()) return t;
    return Object().GetComponent<Image>();
}

void Button::SetTargetGraphic(Image* image) { target_ = image; }

void Button::Tint(bool pressed) {
    if (Image* g = TargetGraphic()) g->stateTint = pressed ? Color{0.78f, 0.78f, 0.78f, 1.0f} : Color::White();
}

void Button::UiPointerDown(Vector2) { Tint(true); }
void Button::UiPointerUp(Vector2) { Tint(false); }
// Without this, a button disabled mid-press could leave its image dark.
void Button::OnDisable() { Tint(false); }

}  // namespace engine
