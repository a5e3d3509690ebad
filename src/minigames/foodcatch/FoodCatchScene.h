#pragma once

namespace engine {
class Engine;
}

namespace FoodCatch {

// Everything about the food catch's scene that is not behaviour: how fast things fall, how big
// the turtle's catch is, what the camera sees, how many items are made in advance.
struct Tuning {
    static constexpr float kCameraSize = 5.0f;       // half the view's height: 10 x 5.625 units
    static constexpr float kGravityScale = 0.35f;    // of the world's 9.81: about 2.6 s from top to floor
    static constexpr float kTurtleY = -4.0f;
    static constexpr float kTurtleCatchWidth = 1.1f;  // the bowl on the turtle's head
    static constexpr float kTurtleCatchHeight = 0.45f;
    static constexpr float kTurtleCatchOffsetY = 0.35f;
    static constexpr float kTurtleHalfWidth = 0.6f;   // how near the view's edges it may go
    static constexpr float kKeyStep = 0.6f;
    static constexpr float kFoodScale = 0.55f;        // of the 128 px fridge pictures: 0.7 units
    static constexpr float kFoodRadius = 0.5f;        // in the picture's own units, so 0.28 world
    static constexpr float kSoapScale = 0.55f;
    static constexpr float kSoapRadius = 0.42f;       // a little inside the picture: no unfair touch
    static constexpr float kCoinRadius = 0.28f;
    static constexpr float kFloorY = -5.4f;           // the floor's centre; its top is at -4.9
    // One drop a frame for a whole fall, plus waves, with room to spare.
    static constexpr int kPooledFood = 200;
    static constexpr int kPooledSoap = 110;
    static constexpr int kPooledCoins = 200;
};

}  // namespace FoodCatch

// The food catch's scene (build index 2).
void BuildFoodCatchScene(engine::Engine& engine);
