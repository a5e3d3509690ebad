/*
 * Turns presses into flaps and any contact into the end of the run; the body is switched on here
 * once the manager reports a started run.
 */
#include "minigames/jet/Fly.h"

#include "minigames/runs/MinigamesManager.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Body.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace TurtleJet {

void Fly::OnCreate() { _rb = Object().GetComponent<Body>(); }

void Fly::OnStart() {
    if (Camera* cam = Camera::Main()) cameraBoundsmax = cam->ViewportToWorldPoint({1.0f, 1.0f, cam->nearClipPlane});
}

void Fly::OnUpdate() {
    Body* rb = _rb.Get();
    if (!rb) return;
    MinigamesManager* m = MinigamesManager::Instance();
    if (m && m->gameStarted && !rb->Simulated()) rb->SetSimulated(true);
    const bool pressed = Input::GetMouseButtonDown(0) || Input::GetKeyDown(Key::Space);
    // With the view's top at 8, a press at y 6 or higher is refused. The speed is set, not added,
    // so quick presses do not pile up.
    if (pressed && GetTransform().Position().y + 2.0f < cameraBoundsmax.y) {
        rb->SetVelocity({0.0f, velocity});
        if (onFlap) onFlap();
    }
}

void Fly::OnContactBegin(const Contact&) {
    if (MinigamesManager* m = MinigamesManager::Instance()) m->GameOver(RunEnd::Crashed);
}

}  // namespace TurtleJet
