#pragma once

namespace engine {
class Engine;
}

namespace JumpUp {

// Everything about the climber's scene that is not behaviour: how strong a bounce is, how the
// turtle falls, what the camera sees, and how the objects and the UI are wired.
// The numbers were tuned with a player limited as a person is (late to react, an unsteady finger):
// a slower, floatier bounce than it first had gives that player time to line up the next ledge.
struct Tuning {
    static constexpr float kPower = 14.0f;          // bounce speed, units per second
    static constexpr float kGravityScale = 1.5f;    // of the world's 9.81: apex 6.7 units, 1.9 s a bounce
    static constexpr float kTurtleMass = 1.0f;
    static constexpr float kCameraSize = 8.0f;      // half the view's height: 16 x 9 units
    static constexpr float kPlatformWidth = 2.0f;
    static constexpr float kPlatformHeight = 0.3f;
    static constexpr float kTurtleSize = 0.8f;
    static constexpr float kTurtleStartY = 0.9f;    // a little above the ground, so the first drop bounces
    // What of the snail kills: its body, well inside the drawn shell, so that a turtle seen to
    // miss it has missed it.
    static constexpr float kSnailWidth = 0.5f;
    static constexpr float kSnailHeight = 0.4f;
};

}  // namespace JumpUp

// The climber's scene (build index 3).
void BuildJumpUpScene(engine::Engine& engine);
