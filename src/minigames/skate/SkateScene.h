#pragma once

namespace engine {
class Engine;
}

namespace Skate {

// Everything about the skate runner's scene that is not behaviour: where the road, the block
// behind the turtle and the coin waves are, how the turtle falls, what the camera sees.
// The view is 19.2 x 10.8 units (landscape, 100 px a unit); the road's top is at y = -4.
// Tuned with a player limited as a person is: a jump of 15 units a second under gravity
// 2.8 x 9.81 tops out 4.1 units up, clear of the highest tiles' row, and keeps the turtle over a
// road tile for 0.94 s, 0.3 s more than a tile takes to pass at the slowest speed; the force of a
// drop changes the fall by 8 units a second, enough to leave the middle row within one drop.
struct Tuning {
    static constexpr float kCameraSize = 5.4f;     // half the view's height
    static constexpr float kGravityScale = 2.8f;
    static constexpr float kTurtleMass = 1.0f;
    static constexpr float kTurtleX = -4.0f;       // where the turtle rides, left of the middle
    static constexpr float kTurtleWidth = 0.9f;    // its box: the shell and the board
    static constexpr float kTurtleHeight = 0.8f;
    static constexpr float kGroundTop = -4.0f;
    // Deep enough that a drop on the road comes back up: the turtle's box, solid again inside the
    // road, is pushed out through the nearer face, and that must stay the top.
    static constexpr float kGroundDepth = 10.0f;
    static constexpr float kDeadZoneTop = -15.0f;
    static constexpr float kDeleteX = -12.0f;      // the right face of the block behind the turtle,
                                                   // out of sight
    static constexpr float kTileSize = 1.0f;
    static constexpr float kCoinRadius = 0.3f;
    static constexpr float kCoinSpawnX = 12.5f;    // the waves' lower-left corner, off screen
    static constexpr float kCoinSpawnY = -3.5f;    // their first row at the turtle's riding height
    // The tiles in play from the start, right to left: one on the road to jump first, one in the
    // middle row to stay under, one more on the road; they keep about 8 units apart for the run.
    static constexpr float kFirstTilesX[3] = {10.0f, 18.0f, 26.0f};
    static constexpr float kFirstTilesY[3] = {-3.44f, -0.9f, -3.44f};
};

}  // namespace Skate

// The skate runner's scene (build index 4).
void BuildSkateScene(engine::Engine& engine);
