#pragma once

// The jet's scene as the program loads it, on a headless engine with a save in memory, driven a
// frame of 1/60 s at a time and by queued input, as a player's presses arrive.
#include "JetAutoplayer.h"
#include "MinigameWorld.h"
#include "minigames/jet/JetScene.h"
#include "minigames/jet/ObstaclesSpawner.h"
#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Body.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct JetWorld : MinigameWorld {
    JetWorld() : MinigameWorld(7, "TurtleJet", BuildJetScene) { engine::Logger::SetEcho(false); }
    ~JetWorld() { engine::Logger::SetEcho(true); }

    void Load(std::uint64_t seed = 1) {
        LoadScene(seed);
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

// One run flown by the autoplayer, from the scene's opening to the crash or to `capSeconds` of
// flight, the way the program would run it frame by frame.
struct JetFlight {
    double seconds = 0.0;   // from the run's start to its crash (or to the cap)
    double endedAt = 0.0;   // seconds since the scene opened
    float score = 0.0f;
    int coins = 0;
    bool crashed = false;
    std::vector<std::string> input;  // what the player did, as an input file's lines
};

inline JetFlight FlyJet(JetWorld& w, std::uint32_t seed, HumanLimits::Limits limits, double capSeconds) {
    w.Load(seed);
    engine::InputPlayer input({});
    JetAutoplayer player(w.engine, input, limits, seed * 7919u + 1u);
    const double dt = 1.0 / 60.0;
    double now = dt;  // the load's own frame
    double started = -1.0;
    player.Look(now);
    JetFlight r;
    while (now < capSeconds + 30.0) {
        now += dt;
        player.Act(now);
        input.Advance(now, *w.systems.input);
        w.Frame();
        player.Look(now);
        if (started < 0.0 && w.Manager().gameStarted) started = now;
        if (w.Over()) {
            r.crashed = true;
            break;
        }
        if (started >= 0.0 && now - started >= capSeconds) break;
    }
    r.seconds = started < 0.0 ? 0.0 : now - started;
    r.endedAt = now;
    r.score = w.Manager().score;
    r.coins = w.Manager().money;
    r.input = player.Lines();
    return r;
}
