#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/runtime/AppLifecycle.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

struct QuitCounter : Component {
    int* quits = nullptr;
    void OnQuit() override { ++*quits; }
};

TEST(AppLifecycle, BackgroundRunsTheQuitHooksAndPlaysOnWhileClosingEndsTheRun) {
    struct Case {
        Uint32 type;
        bool handled;
        int quits;
        bool ends;
    };
    const Case cases[] = {
        {SDL_APP_WILLENTERBACKGROUND, true, 1, false},
        {SDL_QUIT, true, 1, true},
        {SDL_APP_TERMINATING, true, 1, true},
        {SDL_MOUSEMOTION, false, 0, false},
    };
    for (const Case& c : cases) {
        Engine engine;
        int quits = 0;
        engine.RegisterScene(0, "s", [&quits](Engine& e) { e.CreateObject("o").AddComponent<QuitCounter>()->quits = &quits; });
        engine.LoadScene(0);
        engine.Frame(0.0);
        SDL_Event e{};
        e.type = c.type;
        EXPECT_EQ(AppLifecycle::Handle(e, engine), c.handled) << c.type;
        EXPECT_EQ(quits, c.quits) << c.type;
        EXPECT_EQ(engine.QuitRequested(), c.ends) << c.type;
        // A second close after the first one runs no hook twice.
        if (c.ends) {
            AppLifecycle::Handle(e, engine);
            EXPECT_EQ(quits, 1) << c.type;
        }
    }
}

}  // namespace
