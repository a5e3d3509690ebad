#pragma once

// The tile game's scene, loaded as the game loads it (with the shipped scene data unless a test
// changes `tuning` first), played through the pointer as a player plays it.
#include "MinigameWorld.h"
#include "minigames/runs/MinigamesManager.h"
#include "minigames/tiles/GameManager.h"
#include "minigames/tiles/Tile.h"
#include "minigames/tiles/TilesScene.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct TilesFixture : ::testing::Test, MinigameWorld {
    static constexpr double kDt = 1.0 / 60.0;

    Project::TilesTuning tuning;

    TilesFixture() : MinigameWorld(6, "Tiles", [this](engine::Engine& e) { BuildTilesSceneWith(e, tuning); }) {}

    void Load(std::uint64_t seed = 1) {
        LoadScene(seed);
        Frame();
    }
    void Frame() { engine.Frame(kDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Wait(double seconds) { Frames(static_cast<int>(std::lround(seconds / kDt))); }

    Project::GameManager& Game() {
        Project::GameManager* g = Project::GameManager::Instance();
        if (!g) throw std::runtime_error("no tile game in the scene");
        return *g;
    }
    MinigamesManager& Manager() { return *MinigamesManager::Instance(); }
    engine::SceneObject& Named(const std::string& name) {
        engine::SceneObject* o = engine.Find(name);
        if (!o) throw std::runtime_error("no object named " + name);
        return *o;
    }

    // Where a finger goes to touch the middle of a UI object, as the input phase will lay it out.
    engine::Vector2 ScreenPoint(engine::SceneObject& o) {
        // Brings the layout up to date first, since objects may have moved or appeared since the
        // last frame.
        engine::UiSystem::UpdateAllLayouts();
        auto* rect = o.GetComponent<engine::UiRect>();
        return rect->GetCanvas()->CanvasToScreen(rect->CanvasRect().Center());
    }
    // Press and release: the input spreads them over two frames; the click lands in the second.
    void Tap(engine::SceneObject& o) {
        const engine::Vector2 p = ScreenPoint(o);
        systems.input->QueuePointerDown(p);
        systems.input->QueuePointerUp(p);
        Frames(2);
    }
    void Tap(Project::Tile* t) { Tap(t->Object()); }
    void Start() { Tap(Named("StartButton")); }

    // Keeps the order of the game's own list and skips empty references and tiles whose object is
    // inactive.
    std::vector<Project::Tile*> InPlay() {
        std::vector<Project::Tile*> out;
        for (const auto& ref : Game().Tiles())
            if (Project::Tile* t = ref.Get(); t && t->Object().ActiveSelf()) out.push_back(t);
        return out;
    }
    int AngryInPlay() {
        int n = 0;
        for (Project::Tile* t : InPlay()) n += t->tileContent && t->tileContent->isAngry ? 1 : 0;
        return n;
    }
    // Goes by the tile's content, which may be ahead of the picture while a card turns. `than` is
    // passed over; null means no tile fits.
    Project::Tile* FirstInPlay(bool angry, const Project::Tile* than = nullptr) {
        for (Project::Tile* t : InPlay())
            if (t != than && t->tileContent && t->tileContent->isAngry == angry) return t;
        return nullptr;
    }
};
