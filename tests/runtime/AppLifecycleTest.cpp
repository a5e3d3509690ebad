/*
 * Sends one SDL event at a time to AppLifecycle::Handle and checks its result, the component hooks
 * that ran and whether the engine was asked to quit. Each case builds its own engine and loads a
 * scene whose one object counts hook calls into the test's local variables. A frame runs before
 * the event is sent.
 */
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/runtime/AppLifecycle.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The hooks write through these pointers without a null check, so the scene function sets both as
// soon as the component is added.
struct HookCounter : Component {
    int* quits = nullptr;
    int* backgrounds = nullptr;
    void OnQuit() override { ++*quits; }
    void OnBackground() override { ++*backgrounds; }
};

TEST(AppLifecycle, BackgroundRunsTheBackgroundHooksAndPlaysOnWhileClosingRunsTheQuitHooksAndEndsTheRun) {
    struct Case {
        Uint32 type;
        bool handled;
        int quits;
        int backgrounds;
        bool ends;
    };
    const Case cases[] = {
        {SDL_APP_WILLENTERBACKGROUND, true, 0, 1, false},
        {SDL_QUIT, true, 1, 0, true},
        {SDL_APP_TERMINATING, true, 1, 0, true},
        {SDL_MOUSEMOTION, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        Engine engine;
        int quits = 0, backgrounds = 0;
        engine.RegisterScene(0, "s", [&quits, &backgrounds](Engine& e) {
            auto* counter = e.CreateObject("o").AddComponent<HookCounter>();
            counter->quits = &quits;
            counter->backgrounds = &backgrounds;
        });
        engine.LoadScene(0);
        engine.Frame(0.0);
        SDL_Event e{};
        e.type = c.type;
        EXPECT_EQ(AppLifecycle::Handle(e, engine), c.handled) << c.type;
        EXPECT_EQ(quits, c.quits) << c.type;
        EXPECT_EQ(backgrounds, c.backgrounds) << c.type;
        EXPECT_EQ(engine.QuitRequested(), c.ends) << c.type;
        // A second close after the first one runs no hook twice.
        if (c.ends) {
            // The same engine gets the event again, and the count must stay at 1.
            AppLifecycle::Handle(e, engine);
            EXPECT_EQ(quits, 1) << c.type;
        }
    }
}

}  // namespace
