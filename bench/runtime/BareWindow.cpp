// The floor the start and idle benches measure the game against: a bare SDL window on the renderer
// the game picks (SDL's software renderer without a GPU), the game's first window size, one cleared
// frame presented. "bare-window start" exits after that frame; "bare-window idle" then sits in
// SDL_WaitEvent until it is asked to stop (SIGTERM arrives as a quit event). "bare-window start
// FILE" writes the moment its first frame was presented to FILE (microseconds since the epoch).
#include "platform/runtime/WindowGeometry.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

int main(int argc, char** argv) {
    const bool idle = argc > 1 && std::strcmp(argv[1], "idle") == 0;
    // The game's own choice of renderer, made the same way.
    if (!std::getenv("SDL_RENDER_DRIVER")) {
        bool gpu = false;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
            if (e.path().filename().string().rfind("renderD", 0) == 0) gpu = true;
        if (!gpu) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 540, 960};
    const engine::WindowSize size = engine::WindowGeometry::Initial(usable.w, usable.h, true, 0);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return 1;
    auto draw = [&] {
        SDL_SetRenderDrawColor(renderer, 26, 26, 31, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    };
    draw();
    if (argc > 2 && !idle)
        if (std::FILE* f = std::fopen(argv[2], "w")) {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::fprintf(f, "%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
            std::fclose(f);
        }
    if (idle) {
        SDL_Event e;
        while (SDL_WaitEvent(&e) && e.type != SDL_QUIT)
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) draw();
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
