#pragma once

#include "minigames/jet/ObstaclesSpawner.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace TurtleJet {

// The run's start control. Obstacles already fly past the hanging turtle, so a run started the
// moment the player first presses could open with a wall an arm's length away. The press is
// remembered, and the run starts as soon as no obstacle is closer ahead of the turtle than
// `clearance` units: whenever the player begins, the first wall is as far away as ever.
class RunStarter : public engine::Component {
public:
    engine::Ref<engine::SceneObject> turtle;
    engine::Ref<ObstaclesSpawner> spawner;
    float clearance = 0.0f;
    float turtleHalfWidth = 0.0f;
    float obstacleHalfWidth = 0.0f;

    void OnUpdate() override;

    bool Requested() const { return requested_; }
    // True when the next obstacle's near edge is at least `clearance` past the turtle's front.
    bool WayClear() const;

private:
    bool requested_ = false;
    bool started_ = false;
};

}  // namespace TurtleJet
