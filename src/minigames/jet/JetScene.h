#pragma once

namespace engine {
class Engine;
}

namespace TurtleJet {

// Everything about the jet's scene that is not behaviour: how hard a tap lifts the turtle, how
// it falls, how fast and how often walls come and how wide their gaps are, what the camera sees.
// Tuned with the human-limited autoplayer (tests): a reacting-late player flies most runs for
// well over a minute, a perfect one for as long as it likes.
struct Tuning {
    static constexpr float kCameraSize = 8.0f;       // half the view's height: 16 x 9 units
    static constexpr float kVelocity = 6.6f;         // a tap's upward speed, units per second
    static constexpr float kGravityScale = 1.7f;     // of the world's 9.81: a tap rises 1.3 units
    static constexpr float kSpeed = 3.2f;            // walls' leftward speed, units per second
    static constexpr float kMaxTime = 2.0f;          // seconds between walls: 6.4 units apart
    static constexpr float kHeight = 3.0f;           // a gap's centre, up or down from the spawner
    static constexpr float kGap = 4.5f;              // the opening between a wall's two pillars
    static constexpr float kPillarWidth = 1.4f;      // the solid part, as drawn less its outline
    static constexpr float kPillarLength = 11.0f;    // reaches past the view and into the ground
    static constexpr float kTurtleRadius = 0.42f;
    static constexpr float kTurtleX = -2.0f;
    static constexpr float kTurtleY = 1.0f;
    static constexpr float kSpawnerX = 6.2f;         // just right of the view
    static constexpr float kSpawnerY = 0.6f;
    static constexpr float kGroundTop = -6.4f;
    static constexpr float kStartClearance = 2.6f;   // free room ahead when a run starts
};

}  // namespace TurtleJet

// The jet's scene (build index 7).
void BuildJetScene(engine::Engine& engine);
