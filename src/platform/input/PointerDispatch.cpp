/*
 * Each frame sends at most one kind of hook to the object in pressed_, which a press picks and a
 * release clears.
 */
#include "platform/input/PointerDispatch.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"

#include <vector>

namespace engine {

template <class Hook>
void PointerDispatch::Send(Hook hook) {
    SceneObject* o = pressed_.Get();
    if (!o || o->IsRemoved()) return;
    const PointerEvent e{Input::MousePosition().XY()};
    // By index: a hook may add components to its own object.
    for (std::size_t i = 0; i < o->Components().size(); ++i) {
        Component* c = o->Components()[i].get();
        if (c->IsActiveAndEnabled()) (c->*hook)(e);
        // A hook may destroy or remove the object, so pressed_ is tested first, before o is
        // touched again for the next component.
        if (!pressed_.Get() || o->IsRemoved()) return;
    }
}

void PointerDispatch::ProcessInput() {
    if (Input::GetMouseButtonDown()) {
        // Cleared before picking, so a press that UI takes, or that finds no picker or camera,
        // leaves no earlier object to get the drags.
        pressed_.Reset();
        Camera* camera = Camera::Main();
        if (picker_ && camera && !Input::PressTakenByUi()) {
            const Vector3 world = camera->ScreenToWorldPoint(Input::MousePosition());
            pressed_ = picker_(world.XY());
        }
        Send(&Component::OnPointerDown);
        return;
    }
    if (Input::GetMouseButton()) {
        Send(&Component::OnPointerDrag);
    } else if (Input::GetMouseButtonUp()) {
        Send(&Component::OnPointerUp);
        pressed_.Reset();
    }
}

}  // namespace engine
