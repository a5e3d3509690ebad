#include "home/TapCare.h"

#include "home/Item.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/runtime/BackKey.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace home {

namespace {

void Press(const engine::Ref<engine::SceneObject>& control) {
    if (engine::SceneObject* o = control.Get())
        if (auto* button = o->GetComponent<engine::Button>()) button->Click();
}

// A panel over the scene (it claims the back key) keeps the keys from the room under it.
bool PanelUp(engine::Engine& engine) {
    for (const engine::BackKey* claim : engine.FindObjectsOfType<engine::BackKey>())
        if (claim->IsActiveAndEnabled()) return true;
    return false;
}

}  // namespace

void TapCare::OnUpdate() {
    // Keys typed into a form belong to the form.
    if (!engine::UiSystem::FocusedInput() && !PanelUp(GetEngine())) {
        if (engine::Input::GetKeyDown(engine::Key::Left)) Press(roomLeft);
        if (engine::Input::GetKeyDown(engine::Key::Right)) Press(roomRight);
        if (engine::Input::GetKeyDown(engine::Key::Return)) UseOnTurtle();
    }
    if (TappedTurtle()) UseOnTurtle();
}

void TapCare::UseOnTurtle() const {
    Item* item = Item::Instance();
    const engine::SceneObject* target = mouth.Get();
    if (item && target) item->DropAt(target->transform.Position());
}

bool TapCare::TappedTurtle() const {
    if (!engine::Input::GetMouseButtonDown() || engine::Input::PressTakenByUi()) return false;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const engine::Vector2 at = camera->ScreenToWorldPoint(engine::Input::MousePosition()).XY();
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(GetEngine());
    // A press that takes hold of something (the item lying over the shell) starts a drag.
    if (world.PickObject(at)) return false;
    const engine::Collider* hit = world.OverlapPoint(at);
    if (!hit) return false;
    const engine::SceneObject* o = &hit->Object();
    return o == mouth.Get() || o == shell.Get() || o == head.Get();
}

}  // namespace home
