#pragma once

// The hop scene loaded as the game loads it, with the ways a test plays it and looks at it.
#include "MinigameWorld.h"
#include "minigames/dinghy/Dinghy.h"
#include "minigames/dinghy/DinghyFeedback.h"
#include "minigames/dinghy/DinghyScene.h"
#include "minigames/dinghy/GameManager.h"
#include "minigames/dinghy/Spawner.h"
#include "minigames/dinghy/TimeBonus.h"
#include "minigames/dinghy/UI_Timer_Manager.h"
#include "minigames/runs/MinigamesManager.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

struct DinghyFixture : ::testing::Test, MinigameWorld {
    static constexpr int kScene = 5;

    DinghyFixture() : MinigameWorld(kScene, "Dinghy", BuildDinghyScene) {
        // The game's own art, so that sizes the eye goes by are the ones a player sees.
        engine::Resources::SetRoot(TP_ASSETS_DIR);
    }

    void Load(std::uint64_t seed = 1) {
        LoadScene(seed);
        Frame();
    }
    void Frame() { engine.Frame(1.0 / 60.0); }
    void RunFor(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60.0f)); i < n; ++i) Frame();
    }

    MinigamesManager& Manager() { return *MinigamesManager::Instance(); }
    GameManager& Game() { return *engine.FindObjectOfType<GameManager>(); }
    Spawner& TheSpawner() { return *engine.FindObjectOfType<Spawner>(); }
    UI_Timer_Manager& Timer() { return *engine.FindObjectOfType<UI_Timer_Manager>(); }
    DinghyFeedback& Feedback() { return *DinghyFeedback::Instance(); }
    engine::SceneObject& TurtleObject() {
        engine::SceneObject* t = engine.Find("Turtle");
        if (!t) throw std::runtime_error("the turtle is gone");
        return *t;
    }
    engine::Body& TurtleBody() { return *TurtleObject().GetComponent<engine::Body>(); }
    float TurtleY() { return TurtleObject().transform.Position().y; }
    // Standing on a deck: not moving, at the height a turtle stands on one.
    bool Grounded() {
        return std::fabs(TurtleBody().Velocity().y) < 0.05f && TurtleY() > -0.9f && TurtleY() < -0.8f;
    }

    // Screen pixels from the left, on each half; the height is mid-screen, clear of every button.
    static float LeftX() { return 270.0f; }
    static float RightX() { return 810.0f; }
    void Tap(float x) {
        systems.input->QueuePointerDown({x, 900.0f});
        Frame();
        systems.input->QueuePointerUp({x, 900.0f});
        Frame();
    }
    void Press(engine::Key key) {
        systems.input->QueueKey(key);
        Frame();
    }
    // The turtle settles on its first dinghy, and the first tap starts the run.
    void Start() {
        RunFor(0.5f);
        Tap(LeftX());
        ASSERT_TRUE(Manager().gameStarted);
    }

    std::vector<float> RowXs() {
        std::vector<float> xs;
        for (Dinghy* d : engine.FindObjectsOfType<Dinghy>()) xs.push_back(d->GetTransform().Position().x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    std::vector<float> BonusXs() {
        std::vector<float> xs;
        for (TimeBonus* b : engine.FindObjectsOfType<TimeBonus>()) xs.push_back(b->GetTransform().Position().x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    // The place number a position is over, counted from the first place laid out.
    int PlaceAt(float x) { return static_cast<int>(std::lround((x + 6.0f) / 1.1f)) + Game().jumpCount; }
    std::vector<int> OccupiedPlaces() {
        std::vector<int> places;
        for (float x : RowXs()) places.push_back(PlaceAt(x));
        return places;
    }
    bool HasDinghyAt(float x) {
        for (float d : RowXs())
            if (std::fabs(d - x) < 0.05f) return true;
        return false;
    }
    // The first seed whose row begins with dinghies exactly at `places` (and gaps between).
    std::uint64_t SeedWithPlaces(std::initializer_list<int> places) {
        const int last = *std::max_element(places.begin(), places.end());
        for (std::uint64_t seed = 1; seed < 500; ++seed) {
            Load(seed);
            std::vector<int> got;
            for (int p : OccupiedPlaces())
                if (p <= last) got.push_back(p);
            if (got == std::vector<int>(places)) return seed;
        }
        throw std::runtime_error("no seed lays the row out like that");
    }
    engine::SceneObject& SpawnBonus(bool money, engine::Vector2 at) {
        engine::SpawnOptions o;
        o.position = engine::Vector3{at.x, at.y, 0.0f};
        return engine.Spawn(money ? TheSpawner().moneyBonusTemplate : TheSpawner().timeBonusTemplate, o);
    }
};
