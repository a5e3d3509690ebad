#pragma once

#include "HumanLimits.h"
#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"

#include <cstdint>
#include <string>
#include <vector>

// Plays the dinghy hop as a person can. Once a frame it looks at what the camera shows: where
// the turtle is and which dinghies float in view. It knows nothing else: no tuning, no speeds, no
// places off screen. It acts on what it saw `lag` seconds ago, and only by taps on the screen's
// halves, queued as an input file's lines, each aimed with an error and no sooner than the finger
// can get there. Its plan: one place while the next place holds a dinghy, two over a gap. It
// learns the beat of a hop from its own taps and the landings it saw, and taps again when the
// turtle should be down; a tap that found the turtle still up it sees wasted, and taps again.
class DinghyAutoplayer {
public:
    using Limits = HumanLimits::Limits;

    DinghyAutoplayer(engine::Engine& engine, engine::InputPlayer& input, Limits limits, std::uint32_t seed,
                     double startAt = 0.5);

    // Before the frame that ends at `now`: decides and adds its actions for that frame.
    void Act(double now);
    // After that frame: what the screen shows now.
    void Look(double now);

    const std::vector<std::string>& Lines() const { return hand_.Lines(); }
    int Taps() const { return taps_; }

private:
    struct Sight {
        double t = 0;
        bool turtleSeen = false;
        float turtleX = 0, turtleY = 0;
        bool hintShown = false;
        std::vector<float> dinghies;  // x of each dinghy in view
    };

    bool Standing(std::size_t i) const;
    void TapHalf(double now, bool right);

    engine::Engine* engine_;
    HumanLimits hand_;
    double startAt_;
    Sightings<Sight> sights_;
    bool startTapped_ = false;
    float restY_ = 0;
    bool restKnown_ = false;
    double lastTap_ = -1e9;
    double hopTap_ = -1e9;      // the tap the turtle was last seen leaving after
    bool hopInAir_ = false;     // seen leaving after hopTap_, not yet seen down again
    std::vector<double> beats_;  // seconds from a hop's tap to the landing seen
    double beat_ = 0;           // the longest of the last beats seen, 0 until one is
    float boatLength_ = 0;       // a dinghy's drawn length, as seen
    int taps_ = 0;
};
