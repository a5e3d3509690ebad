#pragma once

namespace engine {
class Engine;
}

// Everything about the hop scene that is not behaviour: how the turtle falls, what the camera
// sees, the sizes the colliders are tuned to, and how the objects and the UI are wired.
struct DinghyTuning {
    // A hop's push of 100 over one 0.02 s step gives 100 x 0.02 / mass = 6.25 units per second
    // up: with 5.4 x 9.81 of gravity the turtle rises 0.37 and is back on a deck 0.24 s later, and
    // is 0.25 clear of the deck when the row jumps at 0.05 s, so no one hops more than about 4.3
    // times a second.
    static constexpr float kTurtleMass = 0.32f;
    static constexpr float kGravityScale = 5.4f;
    static constexpr float kTurtleWidth = 0.8f;
    static constexpr float kTurtleHeight = 0.9f;  // its box ends 0.45 below it, above the probe's 0.6
    static constexpr float kTurtleStartY = 0.2f;  // dropped onto the first dinghy as the scene opens

    // The turtle stands on the dinghy's two raised ends; between them the floor lies lower, and
    // that is what the ground probe, starting 0.15 under a standing turtle's feet, reaches. It
    // reaches it only while the turtle is within a few hundredths of standing, and a turtle
    // higher up never meets the ends, which are not under its middle.
    static constexpr float kRimTop = 0.2f;  // above the dinghy's place
    static constexpr float kRimThickness = 0.12f;
    static constexpr float kRimWidth = 0.3f;
    static constexpr float kRimX = 0.35f;  // each end's middle, from the dinghy's
    static constexpr float kFloorTop = kRimTop - 0.27f;
    static constexpr float kFloorDepth = 0.2f;
    static constexpr float kFloorWidth = 0.4f;
    static constexpr float kBonusRadius = 0.3f;

    // A clock gives back 1.5 s of the bar's 10. With one dinghy in five carrying one, a player
    // below 3.3 hops a second lost whatever they did and one above it never ran dry: a test of
    // tapping speed. Three in ten keep a careful player of under three hops a second afloat for
    // a minute or so, and every place the row has come drains the bar a little faster (after
    // 1,000 places a full bar lasts 5.9 s, not 10), so each quicker pace lasts longer and even
    // the fastest runs dry within five minutes.
    static constexpr int kClockChance = 30;  // of every hundred dinghies
    static constexpr float kDrainRise = 0.00007f;  // of the bar a second, per place come

    // Portrait 9:16: 11.6 units tall, 6.5 across, from just left of the turtle to five places
    // ahead, with the row a third of the way up.
    static constexpr float kCameraSize = 5.8f;
    static constexpr float kCameraX = -3.59f;
    static constexpr float kCameraY = 0.82f;
};

// The hop scene (build index 5).
void BuildDinghyScene(engine::Engine& engine);
