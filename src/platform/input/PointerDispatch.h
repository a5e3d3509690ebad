#pragma once

#include "platform/core/PointerEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Subsystem.h"

#include <functional>

namespace engine {

// Gives world objects their pointer hooks: the object under a press (as the main camera sees it)
// gets OnPointerDown; from the next frame on it gets OnPointerDrag every frame while the pointer
// is held, moving or not and wherever it goes; then OnPointerUp at the release, wherever it is.
// Which object lies under a world point is the picker's answer: the physics layer supplies one
// that looks for an enabled collider. A press taken by a UI control presses no world object.
class PointerDispatch final : public Subsystem {
public:
    using Picker = std::function<SceneObject*(Vector2 worldPoint)>;

    void SetPicker(Picker picker) { picker_ = std::move(picker); }
    void ProcessInput() override;
    SceneObject* Pressed() const { return pressed_.Get(); }

private:
    template <class Hook>
    void Send(Hook hook);

    Picker picker_;
    Ref<SceneObject> pressed_;
};

}  // namespace engine
