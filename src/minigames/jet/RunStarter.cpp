/*
 * Polls for a press each frame, remembers it, and asks the run manager to start once the live
 * obstacles leave room ahead of the turtle.
 */
#include "minigames/jet/RunStarter.h"

#include "minigames/runs/MinigamesManager.h"
#include "platform/input/Input.h"

using namespace engine;

namespace TurtleJet {

bool RunStarter::WayClear() const {
    const SceneObject* t = turtle.Get();
    const ObstaclesSpawner* s = spawner.Get();
    if (!t || !s) return true;
    const float back = t->transform.Position().x - turtleHalfWidth;
    const float front = t->transform.Position().x + turtleHalfWidth;
    for (const SceneObject* o : s->Live()) {
        const float x = o->transform.Position().x;
        // With the turtle at x -2, half widths 0.42 and 0.7 and clearance 2.6, an obstacle blocks
        // from x -3.12 until 1.72.
        if (x + obstacleHalfWidth < back) continue;  // already behind
        if (x - obstacleHalfWidth < front + clearance) return false;
    }
    return true;
}

void RunStarter::OnUpdate() {
    MinigamesManager* m = MinigamesManager::Instance();
    // Once started_ is set, StartGame is not called again.
    if (started_ || !m || m->gameStarted || !turtle.Get()) return;
    // A press on the rankings button is not a wish to fly.
    if ((Input::GetMouseButtonDown(0) && !Input::PressTakenByUi()) || Input::GetKeyDown(Key::Space)) requested_ = true;
    if (requested_ && WayClear()) {
        started_ = true;
        m->StartGame();
    }
}

}  // namespace TurtleJet
