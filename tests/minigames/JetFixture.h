#pragma once

// The jet's scene as the program loads it, on a headless engine with a save in memory, driven a
// frame of 1/60 s at a time and by queued input, as a player's presses arrive.
#include "minigames/jet/JetScene.h"
#include "minigames/jet/ObstaclesSpawner.h"
#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Body.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

struct JetWorld {
    static bool Reset() {
        engine::StaticState::ResetAll();
        engine::Logger::SetEcho(false);
        engine::Screen::SetSize(1080, 1920);
        return true;
    }
    bool reset = Reset();
    std::unique_ptr<engine::SaveStore> store = engine::SaveStore::InMemory();
    engine::Engine engine;
    engine::RuntimeSystems systems = engine::InstallRuntime(engine);

    JetWorld() {
        engine::SaveStore::SetCurrent(store.get());
        engine.RegisterScene(0, "Home", [](engine::Engine&) {});
        engine.RegisterScene(7, "TurtleJet", BuildJetScene);
    }
    ~JetWorld() {
        engine::SaveStore::SetCurrent(nullptr);
        engine::Logger::SetEcho(true);
        engine::StaticState::ResetAll();
    }

    void Load(std::uint64_t seed = 1) {
        engine::Random::Seed(seed);
        engine.LoadScene(7);
        Frame();
    }
    void Frame() { engine.Frame(1.0 / 60.0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    double Now() const { return engine.GameTime(); }
    MinigamesManager& Manager() { return *MinigamesManager::Instance(); }
    engine::SceneObject* TurtleOrNull() { return engine.Find("Turtle"); }
    engine::SceneObject& Turtle() {
        engine::SceneObject* t = TurtleOrNull();
        if (!t) throw std::runtime_error("the turtle is gone");
        return *t;
    }
    engine::Body& TurtleBody() { return *Turtle().GetComponent<engine::Body>(); }
    TurtleJet::ObstaclesSpawner& Spawner() { return *engine.FindObjectOfType<TurtleJet::ObstaclesSpawner>(); }
    bool Over() { return Manager().gameOverPanel->ActiveSelf(); }

    // A tap somewhere in the sky, clear of every button: down this frame, up the next.
    void Tap() {
        systems.input->QueuePointerDown({540.0f, 1300.0f});
        systems.input->QueuePointerUp({540.0f, 1300.0f});
    }
    void Space() { systems.input->QueueKey(engine::Key::Space); }
};

struct JetFixture : ::testing::Test, JetWorld {};
