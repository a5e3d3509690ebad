#include "minigames/jumpup/DeadZone.h"

namespace JumpUp {

void DeadZone::OnUpdate() {
    engine::SceneObject* turtle = Turtle.Get();
    if (!turtle) return;
    const float y = turtle->transform.Position().y;
    turtlePositionY = y;
    if (y > lastPositionY) {
        lastPositionY = y;
        GetTransform().SetPosition({0.0f, y - 10.0f, 0.0f});
    }
}

}  // namespace JumpUp
