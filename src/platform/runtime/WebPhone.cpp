#include "platform/runtime/WebPhone.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentFiles.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/runtime/AppLifecycle.h"
#include "platform/storage/SaveStore.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

// A picture that stays the same for this many frames lets the loop tick on a timer of
// kRestInterval instead of every animation frame: the browser then composes no frames at all, and
// the game's timers, saves and stamps still run. A drawn frame or a touch brings the animation
// frames back.
constexpr int kFramesBeforeRest = 30;
constexpr int kRestIntervalMs = 100;

struct Run {
    Engine* engine = nullptr;
    InputSystem* input = nullptr;
    SDL_Window* window = nullptr;
    bool hidden = false;
    long lastDrawn = -1;
    int unchanged = 0;
    bool resting = false;
    // The box the page asked for before the window existed.
    int pendingWidth = 0;
    int pendingHeight = 0;
};

Run& Current() {
    static Run r;
    return r;
}

// The window in CSS pixels (what SDL measures the pointer in), the canvas's backing store in
// device pixels, and the screen the game draws on told at once, as a resized window tells it.
void SizeCanvas(int deviceWidth, int deviceHeight) {
    Run& r = Current();
    if (!r.window) {
        r.pendingWidth = deviceWidth;
        r.pendingHeight = deviceHeight;
        return;
    }
    const double ratio = emscripten_get_device_pixel_ratio();
    SDL_SetWindowSize(r.window, std::max(1, static_cast<int>(std::lround(deviceWidth / ratio))),
                      std::max(1, static_cast<int>(std::lround(deviceHeight / ratio))));
    emscripten_set_canvas_element_size("#canvas", deviceWidth, deviceHeight);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.windowID = SDL_GetWindowID(r.window);
    e.window.data1 = deviceWidth;
    e.window.data2 = deviceHeight;
    SDL_PushEvent(&e);
}

void Wake() {
    Run& r = Current();
    r.unchanged = 0;
    if (!r.resting) return;
    r.resting = false;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

}  // namespace

// The page's side (web/phone.js); each a no-op on a page without it.
EM_JS(void, tp_js_refit, (), {
    if (Module.tpPhone && Module.tpPhone.refit) Module.tpPhone.refit();
});
EM_JS(void, tp_js_orientation, (int landscape), {
    if (Module.tpPhone && Module.tpPhone.orientation) Module.tpPhone.orientation(landscape != 0);
});
EM_JS(void, tp_js_keyboard, (int on), {
    if (Module.tpPhone && Module.tpPhone.keyboard) Module.tpPhone.keyboard(on != 0);
});
EM_JS(void, tp_js_back_answered, (int claimed), {
    if (Module.tpPhone && Module.tpPhone.backAnswered) Module.tpPhone.backAnswered(claimed != 0);
});
EM_JS(void, tp_js_frame, (int scene, double frames), {
    if (Module.tpPhone && Module.tpPhone.frame) Module.tpPhone.frame(scene, frames);
});

void WebPhone::Attach(Engine& engine, InputSystem& input, SDL_Window* window) {
    Run& r = Current();
    r.engine = &engine;
    r.input = &input;
    r.window = window;
    r.hidden = false;
    // The page fitted the canvas before the game could hear it: it fits it again now.
    tp_js_refit();
    if (r.pendingWidth > 0 && window) SizeCanvas(r.pendingWidth, r.pendingHeight);
}

void WebPhone::Detach() { Current() = Run{}; }

void WebPhone::SetLandscape(bool landscape) { tp_js_orientation(landscape ? 1 : 0); }
void WebPhone::ShowKeyboard(bool on) { tp_js_keyboard(on ? 1 : 0); }
void WebPhone::BackAnswered(bool claimed) { tp_js_back_answered(claimed ? 1 : 0); }
void WebPhone::FrameDone(int scene, long framesDrawn) {
    tp_js_frame(scene, static_cast<double>(framesDrawn));
    Run& r = Current();
    if (framesDrawn != r.lastDrawn) {
        r.lastDrawn = framesDrawn;
        Wake();
    } else if (!r.resting && ++r.unchanged >= kFramesBeforeRest) {
        r.resting = true;
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kRestIntervalMs);
    }
}

}  // namespace engine

using engine::Current;

extern "C" {

// phase 0 down, 1 move, 2 up; x and y from the canvas's top-left corner, 0..1 of its size.
EMSCRIPTEN_KEEPALIVE void tp_phone_pointer(int phase, double x, double y) {
    engine::InputSystem* input = Current().input;
    if (!input) return;
    engine::Wake();
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    const engine::Vector2 screen{static_cast<float>(x) * w, h - static_cast<float>(y) * h};
    if (phase == 0) input->QueuePointerDown(screen);
    else if (phase == 1) input->QueuePointerMove(screen);
    else input->QueuePointerUp(screen);
}

EMSCRIPTEN_KEEPALIVE void tp_phone_back() {
    engine::Wake();
    if (engine::InputSystem* input = Current().input) input->QueueKey(engine::Key::Escape);
}

// A mouse, wheel or keyboard of a desktop browser, which reach the game through SDL: the loop
// answers them at the next animation frame rather than at the next resting tick.
EMSCRIPTEN_KEEPALIVE void tp_phone_wake() { engine::Wake(); }

// The page hidden (1) saves at once: a hidden tab runs no frames and may be ended without a word.
// Shown again (0), the game counts the time away. A page closed while hidden hears it twice.
EMSCRIPTEN_KEEPALIVE void tp_phone_hidden(int hidden) {
    engine::Run& r = Current();
    if (!r.engine || r.hidden == (hidden != 0)) return;
    r.hidden = hidden != 0;
    SDL_Event e{};
    e.type = hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    engine::AppLifecycle::Handle(e, *r.engine);
    if (hidden) {
        engine::SaveStore::Current().Flush();  // the time stamp, which reaches the file a second late
        engine::PersistentFiles::Changed();
        // Not a tick while hidden: a resting loop's timer would still fire once a second.
        emscripten_pause_main_loop();
    } else {
        emscripten_resume_main_loop();
        engine::Wake();
    }
}

EMSCRIPTEN_KEEPALIVE void tp_phone_canvas(int deviceWidth, int deviceHeight) {
    if (deviceWidth > 0 && deviceHeight > 0) engine::SizeCanvas(deviceWidth, deviceHeight);
}

EMSCRIPTEN_KEEPALIVE void tp_phone_text(const char* utf8) {
    engine::Wake();
    if (engine::InputSystem* input = Current().input; input && utf8) input->QueueText(utf8);
}

EMSCRIPTEN_KEEPALIVE void tp_phone_key(const char* name) {
    engine::InputSystem* input = Current().input;
    if (!input || !name) return;
    engine::Wake();
    if (const engine::Key k = engine::KeyFromName(name); k != engine::Key::None) input->QueueKey(k);
}

}  // extern "C"
