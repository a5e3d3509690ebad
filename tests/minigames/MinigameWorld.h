#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"

#include <cstdint>
#include <memory>
#include <string>

// One minigame's scene at its build index as the program loads it, with an empty home scene for
// Exit to reach, on a headless engine with a save in memory and a 1080 x 1920 screen. Each
// minigame's fixture adds how its tests step, play and look at it.
struct MinigameWorld {
    static bool Reset() {
        engine::StaticState::ResetAll();
        engine::Screen::SetSize(1080, 1920);
        return true;
    }
    bool reset = Reset();
    std::unique_ptr<engine::SaveStore> store = engine::SaveStore::InMemory();
    engine::Engine engine;
    engine::RuntimeSystems systems = engine::InstallRuntime(engine);

    MinigameWorld(int buildIndex, std::string name, engine::SceneBuilder build) : buildIndex_(buildIndex) {
        engine::SaveStore::SetCurrent(store.get());
        engine.RegisterScene(0, "Home", [](engine::Engine&) {});
        engine.RegisterScene(buildIndex, std::move(name), std::move(build));
    }
    ~MinigameWorld() {
        engine::SaveStore::SetCurrent(nullptr);
        engine::StaticState::ResetAll();
    }
    MinigameWorld(const MinigameWorld&) = delete;
    MinigameWorld& operator=(const MinigameWorld&) = delete;

    // The run draws from `seed`; the scene is built at the next frame's start.
    void LoadScene(std::uint64_t seed) {
        engine::Random::Seed(seed);
        engine.LoadScene(buildIndex_);
    }

private:
    int buildIndex_;
};
