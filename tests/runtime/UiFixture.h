#pragma once

#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"
#include "platform/input/InputSystem.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/UiBuild.h"

#include <gtest/gtest.h>

// A live engine with the runtime's subsystems and one canvas. The headless screen is the
// reference size, so screen pixels and canvas units are the same here (y upwards).
struct UiFixture : ::testing::Test {
    UiFixture() : systems(engine::InstallRuntime(engine)) {}

    static bool Reset() {
        engine::StaticState::ResetAll();
        return true;
    }
    bool reset = Reset();
    engine::Engine engine;
    engine::RuntimeSystems systems;
    engine::SceneObject& canvas = engine::ui::MakeCanvas(engine, "Canvas");

    void Frame() { engine.Frame(1.0 / 60.0); }
    void Press(engine::Vector2 p) {
        systems.input->QueuePointerDown(p);
        Frame();
    }
    void MoveTo(engine::Vector2 p) {
        systems.input->QueuePointerMove(p);
        Frame();
    }
    void Release(engine::Vector2 p) {
        systems.input->QueuePointerUp(p);
        Frame();
    }
    void Tap(engine::Vector2 p) {
        Press(p);
        Release(p);
    }
    // The centre of an object's rectangle on the canvas.
    static engine::Vector2 CentreOf(engine::SceneObject& o) { return o.GetComponent<engine::UiRect>()->CanvasRect().Center(); }
};
