#pragma once

namespace engine {
class Engine;
}

namespace JumpUp {

// Everything about the climber's scene that is not behaviour: how strong a bounce is, how the
// turtle falls, what the camera sees, and how the objects and the UI are wired.
struct Tuning {
    static constexpr float kPower = 16.0f;          // bounce speed, units per second
    static constexpr float kGravityScale = 2.0f;    // of the world's 9.81: apex 6.5 units
    static constexpr float kTurtleMass = 1.0f;
    static constexpr float kCameraSize = 8.0f;      // half the view's height: 16 x 9 units
    static constexpr float kPlatformWidth = 2.0f;
    static constexpr float kPlatformHeight = 0.3f;
    static constexpr float kTurtleSize = 0.8f;
    static constexpr float kTurtleStartY = 0.9f;    // a little above the ground, so the first drop bounces
};

}  // namespace JumpUp

// The climber's scene (build index 3).
void BuildJumpUpScene(engine::Engine& engine);
