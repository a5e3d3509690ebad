#pragma once

#include "MinigameWorld.h"
#include "minigames/foodcatch/FoodCatchScene.h"
#include "minigames/foodcatch/FoodSpawn.h"
#include "minigames/runs/MinigamesManager.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The food catch's scene as the program loads it, on a 1080 x 1920 screen, stepped at 60 frames
// a second; input goes in as an input file's lines would.
struct FoodCatchFixture : ::testing::Test, MinigameWorld {
    std::unique_ptr<engine::InputPlayer> script;
    double now = 0.0;

    FoodCatchFixture() : MinigameWorld(2, "FoodCatch", BuildFoodCatchScene) {}

    void Load(std::uint64_t seed = 1) {
        LoadScene(seed);
        Frames(2);  // the scene starts, and what it made in advance goes back to its pools
    }
    void Frame() {
        now += 1.0 / 60.0;
        if (script) script->Advance(now, *systems.input);
        engine.Frame(1.0 / 60.0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Lines of an input file, their times counted from now.
    void Play(const std::string& lines) {
        auto parsed = engine::ParseInputScript(lines);
        ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
        for (auto& a : parsed.actions) a.at += now;
        script = std::make_unique<engine::InputPlayer>(parsed.actions);
    }

    MinigamesManager& Manager() { return *MinigamesManager::Instance(); }
    FoodCatch::FoodSpawn& Spawn() { return *engine.FindObjectOfType<FoodCatch::FoodSpawn>(); }
    engine::SceneObject* TurtleObject() { return engine.Find("Turtle"); }

    // Every falling item in play (taken from its pool, not yet caught or landed).
    std::vector<engine::SceneObject*> Items() {
        std::vector<engine::SceneObject*> out;
        for (const auto& o : engine.Objects())
            if (o->ActiveSelf() && !o->IsRemoved() && (o->name == "Food" || o->name == "Soap" || o->name == "Coin"))
                out.push_back(o.get());
        return out;
    }

    // World units to an input file's reference pixels (top-left origin).
    static float RefX(float worldX) { return 540.0f + worldX * 192.0f; }
    static float RefY(float worldY) { return 960.0f - worldY * 192.0f; }
};
