#pragma once

union SDL_Event;

namespace engine {

class Engine;

// What the operating system tells the application about its life, handed to the engine.
class AppLifecycle {
public:
    // Acts on the window closing (SDL_QUIT) or the app being ended (SDL_APP_TERMINATING), which
    // run the quit hooks and end the run, and on the app being sent to the background
    // (SDL_APP_WILLENTERBACKGROUND), which runs the background hooks and plays on: the quit hooks
    // take the scene's registered objects down. Coming back (SDL_APP_DIDENTERFOREGROUND) runs the
    // foreground hooks. False for any other event.
    static bool Handle(const SDL_Event& event, Engine& engine);
};

}  // namespace engine
