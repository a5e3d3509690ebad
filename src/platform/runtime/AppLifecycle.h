#pragma once

union SDL_Event;

namespace engine {

class Engine;

// What the operating system tells the application about its life, handed to the engine.
class AppLifecycle {
public:
    // Acts on the window closing (SDL_QUIT), the app being ended (SDL_APP_TERMINATING) or sent to
    // the background (SDL_APP_WILLENTERBACKGROUND): each runs the quit hooks, so the game saves
    // at once; only the first two end the run. False for any other event.
    static bool Handle(const SDL_Event& event, Engine& engine);
};

}  // namespace engine
