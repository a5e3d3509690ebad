#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace home {

// Care for players who cannot drag precisely: with an item picked from the list, a tap on the
// turtle uses it as letting it go there would; at a keyboard the arrows change rooms and Return
// uses the item in hand. The drag is untouched. Lives on an object of its own in the home scene.
class TapCare : public engine::Component {
public:
    // The touch areas a tap must land on, and the room arrows the keys press (scene data).
    engine::Ref<engine::SceneObject> mouth;
    engine::Ref<engine::SceneObject> shell;
    engine::Ref<engine::SceneObject> head;
    engine::Ref<engine::SceneObject> roomLeft;
    engine::Ref<engine::SceneObject> roomRight;

    void OnUpdate() override;

    // What a tap on the turtle does: the item in hand goes to the mouth and is let go there.
    void UseOnTurtle() const;

private:
    bool TappedTurtle() const;
};

}  // namespace home
