/*
 * Builds the skate scene in a MinigameWorld and steps it at a fixed 60 frames a second, so a test
 * can measure time in frames. The stepping helpers all go through Frame, which also turns the
 * screen when the scene's orientation asks for it. The finders search again at each call, so
 * nothing here holds a pointer across a load or a removal.
 */
#pragma once

#include "MinigameWorld.h"
#include "minigames/skate/Manager.h"
#include "minigames/skate/SkateScene.h"
#include "minigames/skate/SkateTile.h"
#include "minigames/skate/TurtleSkate.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

// The skate runner's scene as the game loads it, at build index 4, on a screen that turns as
// the program's window does when a scene asks for landscape.
struct SkateScene : MinigameWorld {
    SkateScene() : MinigameWorld(4, "Skate", BuildSkateScene) {}

    void Load(std::uint64_t seed = 1) {
        LoadScene(seed);
        Frame();
    }
    // The sides are swapped after the engine's frame, so the scene first runs with the turned size
    // in the next one.
    void Frame() {
        engine.Frame(1.0 / 60.0);
        const bool landscape = engine::Screen::Orientation() == engine::ScreenOrientation::Landscape;
        if (landscape != (engine::Screen::Width() > engine::Screen::Height()))
            engine::Screen::SetSize(engine::Screen::Height(), engine::Screen::Width());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The added half rounds to the nearest frame: 0.2 s gives 12.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    Skate::Manager& Manager() { return *Skate::Manager::Instance.Get(); }
    engine::SceneObject* TurtleObject() { return engine.Find("Turtle"); }
    Skate::TurtleSkate& Turtle() {
        engine::SceneObject* t = TurtleObject();
        if (!t) throw std::runtime_error("the turtle is gone");
        return *t->GetComponent<Skate::TurtleSkate>();
    }
    std::vector<Skate::SkateTile*> Tiles() { return engine.FindObjectsOfType<Skate::SkateTile>(); }
    // Found by name, so a renamed coin is missed.
    std::vector<engine::SceneObject*> Coins() {
        std::vector<engine::SceneObject*> out;
        for (const auto& o : engine.Objects())
            if (o->name == "Coin" && o->ActiveInHierarchy() && !o->IsRemoved()) out.push_back(o.get());
        return out;
    }
};
