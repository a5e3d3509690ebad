#include "platform/runtime/FrameLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

std::function<void(int)>& Exit() {
    static std::function<void(int)> e;
    return e;
}

}  // namespace

void FrameLoop::AtExit(std::function<void(int)> exit) { Exit() = std::move(exit); }

#ifdef __EMSCRIPTEN__

namespace {

const std::function<bool()>* g_frame = nullptr;
const std::function<int()>* g_done = nullptr;

void OneFrame() {
    if ((*g_frame)()) return;
    emscripten_cancel_main_loop();
    const int status = (*g_done)();
    if (Exit()) Exit()(status);
    emscripten_force_exit(status);
}

}  // namespace

bool FrameLoop::PacedByBrowser() { return true; }

int FrameLoop::Run(const std::function<bool()>& frame, const std::function<int()>& done) {
    g_frame = &frame;
    g_done = &done;
    // 0: the browser's animation frames pace the loop. true: this call unwinds to the page
    // without returning, and the stack beneath it (the engine, the window) stays as it is: the
    // stack pointer stays below it, where every later call from the page starts. (Catching
    // exceptions would break that: its handlers reset the pointer as the unwinding passes.)
    emscripten_set_main_loop(OneFrame, 0, true);
    return 0;
}

#else

bool FrameLoop::PacedByBrowser() { return false; }

int FrameLoop::Run(const std::function<bool()>& frame, const std::function<int()>& done) {
    while (frame()) {
    }
    return done();
}

#endif

}  // namespace engine
