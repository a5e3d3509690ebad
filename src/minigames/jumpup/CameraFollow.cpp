/*
 * Checks the turtle's height each frame; a new record moves the camera and becomes the score.
 */
#include "minigames/jumpup/CameraFollow.h"

namespace JumpUp {

void CameraFollow::OnUpdate() {
    engine::SceneObject* turtle = Turtle.Get();
    if (!turtle) return;
    const float y = turtle->transform.Position().y;
    turtlePositionY = y;
    // The record starts at 5, so lower heights leave the score alone.
    if (y > lastPositionY) {
        lastPositionY = y;
        GetTransform().SetPosition({0.0f, y, -10.0f});
        if (MinigamesManager* m = manager.Get()) {
            m->score = y;
            m->UpdateFields();
        }
    }
}

}  // namespace JumpUp
