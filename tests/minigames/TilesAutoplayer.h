#pragma once

#include "HumanLimits.h"

#include "platform/core/Engine.h"
#include "platform/resources/Sprite.h"

#include <string>
#include <vector>

// Plays the tiles as a person can. Once a frame it looks at the screen: the start button, the
// end panel, and for every tile on the board where it is, how far its card has turned and which
// face it shows (an angry face looks like the one on the start panel's hint). It acts on what it
// saw `lag` ago: after each tap it waits until it has seen the board again with every card
// facing it, picks the angry face nearest its finger, moves the finger there and taps.
class TilesAutoplayer {
public:
    TilesAutoplayer(engine::Engine& engine, engine::InputPlayer& input, HumanLimits::Limits limits, std::uint32_t seed,
                    double startAt = 0.5);

    // Before the frame that ends at `now`: decides and adds its actions for that frame.
    void Act(double now);
    // After that frame: what the screen shows now.
    void Look(double now);

    const std::vector<std::string>& Lines() const { return hand_.Lines(); }

private:
    struct SeenTile {
        const void* id;
        engine::Vector2 at;  // canvas reference pixels, from the top left
        float width;         // how much of the card faces the eye, 0 edge-on to 1
        bool angry;
        bool readable;
    };
    struct Sight {
        bool startShown = false;
        engine::Vector2 start{};
        bool overShown = false;
        std::vector<SeenTile> tiles;
    };

    engine::Engine* engine_;
    HumanLimits hand_;
    Sightings<Sight> sightings_;
    engine::SpritePtr angryLook_;
    double startAt_;
    double lastTap_ = -1e9;
    bool aiming_ = false;
    engine::Vector2 aim_{};
    std::vector<SeenTile> last_;
};
