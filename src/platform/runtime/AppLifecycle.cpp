#include "platform/runtime/AppLifecycle.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <SDL.h>

namespace engine {

bool AppLifecycle::Handle(const SDL_Event& event, Engine& engine) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            if (!engine.QuitRequested()) engine.Quit();
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            // A phone may end a backgrounded app without telling it: this is the last safe moment.
            Log("App: going to the background, saving");
            engine.RunBackgroundHooks();
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            Log("App: back from the background");
            engine.RunForegroundHooks();
            return true;
        default: return false;
    }
}

}  // namespace engine
