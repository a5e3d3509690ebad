#include "platform/runtime/Application.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlRenderer.h"
#include "platform/resources/RasterCache.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Strings.h"
#include "platform/runtime/AppLifecycle.h"
#include "platform/runtime/BackKey.h"
#include "platform/runtime/CommandLine.h"
#include "platform/runtime/EventWait.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/FramePacer.h"
#include "platform/runtime/FrameSchedule.h"
#include "platform/runtime/HeadlessPace.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/WindowGeometry.h"
#include "platform/storage/SaveCommands.h"
#ifdef __EMSCRIPTEN__
#include "platform/runtime/WebPhone.h"
#endif
#include "platform/storage/SaveFolderLock.h"
#include "platform/storage/SaveHistory.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#ifndef TP_VERSION
#define TP_VERSION "0.1.0"
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {

std::vector<std::function<void(Engine&)>>& ReadyHooks() {
    static std::vector<std::function<void(Engine&)>> h;
    return h;
}

SettingsKeeper& Keeper() {
    static SettingsKeeper k;
    return k;
}

std::function<bool()>& FixedFrames() {
    static std::function<bool()> fixed;
    return fixed;
}

HeadlessPace::Owed& AnswersOwed() {
    static HeadlessPace::Owed owed;
    return owed;
}

// A stop asked for while the clock waits for a server ends the wait; the frame then takes it.
bool StopAsked() {
    SDL_PumpEvents();
    return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}

// True when something went back; false at home with nothing open, where a phone's back leaves.
bool PressBack(Engine& engine) {
    // The newest claim wins: what opened over the scene (an ad's card) answers before the scene.
    const std::vector<BackKey*> claims = engine.FindObjectsOfType<BackKey>();
    for (auto it = claims.rbegin(); it != claims.rend(); ++it)
        if ((*it)->IsActiveAndEnabled() && (*it)->onBack) {
            (*it)->onBack();
            return true;
        }
    // Unclaimed, the back key goes home from any other scene.
    if (engine.ActiveSceneIndex() == 0 || !engine.HasScene(0)) return false;
    engine.LoadScene(0);
    return true;
}

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// What draws: a window, a software surface (headless screenshots) or nothing.
struct Display {
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
    std::unique_ptr<SDL_Renderer, RendererDeleter> sdl;
    std::unique_ptr<Renderer> renderer;
    bool videoStarted = false;

    ~Display() {
        renderer.reset();  // its textures go before the SDL renderer
        sdl.reset();
        surface.reset();
        window.reset();
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

bool PortraitSize(int& w, int& h) {
    const bool portrait = Screen::Orientation() == ScreenOrientation::Portrait;
    if ((w > h) == portrait) std::swap(w, h);
    return portrait;
}

bool MakeSurfaceRenderer(Display& d, int w, int h) {
    d.renderer.reset();
    d.sdl.reset();
    d.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!d.surface) return false;
    d.sdl.reset(SDL_CreateSoftwareRenderer(d.surface.get()));
    if (!d.sdl) return false;
    auto r = std::make_unique<SdlRenderer>(d.sdl.get());
    r->SetPresents(false);
    d.renderer = std::move(r);
    Screen::SetSize(w, h);
    return true;
}

void UpdateScreenFromWindow(Display& d) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(d.sdl.get(), &w, &h);
    Screen::SetSize(w, h);
}

// Without a GPU, a GL context is Mesa's software rasteriser: some 80 ms to load and no faster
// for 2D than SDL's own software renderer, which then draws straight into the window.
void PreferSoftwareWithoutGpu() {
#ifdef __linux__
    if (std::getenv("SDL_RENDER_DRIVER")) return;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#endif
}

// The save key of the window's long side, so the next launch opens at the size the player chose.
constexpr const char* kWindowSizeKey = "windowSize";
// Hands the mute over the moment it changes (a crash or a killed app keeps it), and only then, so
// a run that never touches it leaves the save as it was.
void KeepMute(bool& stored) {
    if (AudioSystem::Paused() == stored) return;
    stored = AudioSystem::Paused();
    if (Keeper().keepMute) Keeper().keepMute(stored);
}

const char* const kNoDisplay =
    "turtle-pet: no display to open the window on; run it with --headless (no window), or under xvfb-run -a\n";

// Without a display SDL would fail slowly, or pick a driver that shows nothing: say so at once.
bool DisplayLikely() {
#if defined(__linux__) && !defined(__ANDROID__)
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
#else
    return true;
#endif
}

bool PortraitNow() { return Screen::Orientation() != ScreenOrientation::Landscape; }

// Start-up or a different canvas shape: the window takes the shape and fits the usable screen.
void FitWindow(Display& d, int longSide) {
    SDL_Rect usable{0, 0, 0, 0};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(d.window.get()));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = {0, 0, 0, 0};
    const WindowSize size = WindowGeometry::Initial(usable.w, usable.h, PortraitNow(), longSide);
    // Turned about its middle and kept on the screen: keeping the top-left corner put a turned
    // window partly off a screen as wide as the portrait window's right edge plus the new width.
    WindowRect current;
    SDL_GetWindowPosition(d.window.get(), &current.x, &current.y);
    SDL_GetWindowSize(d.window.get(), &current.width, &current.height);
    const WindowRect placed = WindowGeometry::Place({usable.x, usable.y, usable.w, usable.h}, current, size);
    SDL_SetWindowSize(d.window.get(), size.width, size.height);
    SDL_SetWindowPosition(d.window.get(), placed.x, placed.y);
}

int WindowLongSide(Display& d) {
    int w = 0, h = 0;
    SDL_GetWindowSize(d.window.get(), &w, &h);
    return std::max(w, h);
}

bool OpenWindow(Display& d, int rememberedLongSide) {
    PreferSoftwareWithoutGpu();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::cerr << kNoDisplay;
        LogError(std::string("Cannot start the video: ") + SDL_GetError());
        return false;
    }
    d.videoStarted = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    // Typing goes through SDL's text events, so an input method composes as it does anywhere.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    const WindowSize size = WindowGeometry::Initial(usable.w, usable.h, PortraitNow(), rememberedLongSide);
    d.window.reset(SDL_CreateWindow("Turtle Pet", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!d.window) {
        LogError(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    d.sdl.reset(SDL_CreateRenderer(d.window.get(), -1, 0));
    if (!d.sdl) {
        LogError(std::string("Cannot draw in the window: ") + SDL_GetError());
        return false;
    }
    d.renderer = std::make_unique<SdlRenderer>(d.sdl.get());
    UpdateScreenFromWindow(d);
    // Text input only while a text field has focus, so typing never reaches anything else.
    SDL_StopTextInput();
    UiSystem::SetTextInputHook([](bool on) {
        on ? SDL_StartTextInput() : SDL_StopTextInput();
#ifdef __EMSCRIPTEN__
        WebPhone::ShowKeyboard(on);
#endif
    });
    UiSystem::SetClipboardHook([] {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    });
    return true;
}

Key KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_TAB: return Key::Tab;
        case SDLK_SPACE: return Key::Space;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        default: return Key::None;
    }
}

// Mouse events in window points to screen pixels, y upwards. Touches arrive as mouse events too
// (SDL's default), so a finger and the mouse are one pointer.
Vector2 PointerToScreen(Display& d, int x, int y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(d.window.get(), &ww, &wh);
    const float sx = static_cast<float>(Screen::Width()) / static_cast<float>(ww);
    const float sy = static_cast<float>(Screen::Height()) / static_cast<float>(wh);
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::Height()) - static_cast<float>(y) * sy};
}

#ifdef __EMSCRIPTEN__
constexpr bool kPageSizesCanvas = true;
#else
constexpr bool kPageSizesCanvas = false;
#endif

void PumpEvents(Display& d, Engine& engine, InputSystem& input, FramePacer& pacer) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_WINDOWEVENT:
                pacer.OnWindowEvent(e.window.event);
                // In a browser the page fits the canvas to the screen, in the scene's shape.
                if (e.window.event == SDL_WINDOWEVENT_RESIZED && !kPageSizesCanvas) {
                    // The player's drag keeps the canvas's shape: nothing is cut off or letterboxed.
                    const bool portrait = PortraitNow();
                    const WindowSize want = WindowGeometry::KeepAspect({e.window.data1, e.window.data2}, portrait);
                    if (want != WindowSize{e.window.data1, e.window.data2})
                        SDL_SetWindowSize(d.window.get(), want.width, want.height);
                }
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenFromWindow(d);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) input.QueuePointerDown(PointerToScreen(d, e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) input.QueuePointerUp(PointerToScreen(d, e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION: input.QueuePointerMove(PointerToScreen(d, e.motion.x, e.motion.y)); break;
            case SDL_MOUSEWHEEL: input.QueueWheel(e.wheel.preciseY); break;
            case SDL_TEXTINPUT: input.QueueText(e.text.text); break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL)) input.QueueKey(Key::Paste);
                else if (Key k = KeyOf(e.key.keysym.sym); k != Key::None) input.QueueKey(k);
                break;
            default: AppLifecycle::Handle(e, engine); break;
        }
    }
}

// A headless run has no window to close, but SDL turns SIGINT and SIGTERM into a quit event:
// it ends the run as the window's close does, the quit hooks saving the pet.
void PumpSignals(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT && !engine.QuitRequested()) {
            Log("App: asked to stop, saving");
            AppLifecycle::Handle(e, engine);
        }
}

// A window's wait before its next frame, begun at `last` (`now` on the schedule's clock): at the
// pace while things change, asleep at rest until something is due, never past the run's end.
void WaitForNextFrame(const EventWait& events, const FrameSchedule& schedule, const Engine& engine, double pace,
                      std::chrono::steady_clock::time_point last, double now, bool keepTime, double secondsLeft) {
    Engine::Due due = engine.NextDue();
    if (keepTime) due.nextFrame = true;
    const double interval = std::min(schedule.Interval(now, pace, due, engine.TimeScale()), std::max(0.0, secondsLeft));
    events.Until(last, interval, pace);
}

// A sound server's socket or a sound card, or a driver chosen on purpose (SDL_AUDIODRIVER).
bool AudioDeviceLikely() {
    if (std::getenv("SDL_AUDIODRIVER")) return true;
#ifdef __linux__
    std::error_code ec;
    if (fs::exists("/dev/snd", ec)) return true;
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
        return fs::exists(fs::path(run) / "pulse" / "native", ec) || fs::exists(fs::path(run) / "pipewire-0", ec);
    return false;
#else
    return true;
#endif
}

fs::path SaveFolder(const RunOptions& o) {
    if (!o.saveDir.empty()) return o.saveDir;
#ifdef __EMSCRIPTEN__
    // The page's storage, which browser-save.js mounts and reads in before the game starts.
    return "/save";
#endif
    char* pref = SDL_GetPrefPath("TurtlePet", "turtle-pet");
    if (!pref) return fs::current_path() / "save";
    fs::path p(pref);
    SDL_free(pref);
    return p;
}

// Kept in the log for the translations to come: what the player's system asks for, in order.
void LogPreferredLocales() {
    std::string list;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = locales; l->language; ++l) {
            if (!list.empty()) list += ", ";
            list += l->language;
            if (l->country) list += std::string("_") + l->country;
        }
        SDL_free(locales);
    }
    Log("Locale: " + (list.empty() ? std::string("none preferred") : list));
}

// A second copy on one save would write its coins over the first one's: it stops before touching
// anything, saying why in one line (and, with a window, where a player looks).
int AnotherCopyRuns(const fs::path& folder, bool window) {
    std::cerr << "turtle-pet: another copy of the game is running on the save in " << folder.string()
              << "; close it first\n";
    if (window) {
        Strings::UseSetting("system");
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Turtle Pet", Tr("common.savelocked").c_str(), nullptr);
    }
    return 2;
}

void EndRunLoop() {
    UiSystem::SetTextInputHook(nullptr);
    UiSystem::SetClipboardHook(nullptr);
    AudioSystem::Close();
}

// What follows a run: the last try for what a full or busy disk held back, and the dump.
int EndRun(const RunOptions& o, SaveStore& save, bool runs, int code) {
    if (runs) save.Flush();  // the last try for what a full or busy disk held back
    save.SetAfterSave(nullptr);
    if (o.dumpSave && code == 0) std::cout << save.Dump() << std::flush;
    SaveStore::SetCurrent(nullptr);
    Logger::SetFile({});
    return code;
}

int RunLoop(const RunOptions& o, const std::vector<SceneEntry>& scenes, InputPlayer* player) {
    Display display;
    const bool shot = !o.screenshot.empty();
    if (o.headless) {
        Screen::SetSize(1080, 1920);
        if (shot && !MakeSurfaceRenderer(display, 1080, 1920)) {
            LogError(std::string("Cannot make a surface for the screenshot: ") + SDL_GetError());
            return 1;
        }
        if (!display.renderer) display.renderer = std::make_unique<NullRenderer>();
    } else if (!OpenWindow(display, SaveStore::Current().GetInt(kWindowSizeKey, 0))) {
        return display.videoStarted ? 1 : 2;
    }
    // A window's start keeps its rasterised pictures for the next; headless runs keep nothing.
    RasterCache::Shared().SetFolder(o.headless ? fs::path() : RasterCache::DefaultFolder());
    // Sound is optional everywhere: no device means a silent game, not an error. Headless runs
    // open no mixer at all (sources keep time without one), and neither does a machine with
    // nothing to play on, where the sound libraries would only print their own complaints. A
    // window opens it once its first frame is on screen (loading the mixer and starting the
    // device cost more than the frame): what that frame asked to play starts then.
    const auto openSound = [&] {
        if (!o.headless && AudioDeviceLikely() && !AudioSystem::Open()) Log("Sound: no audio device, the game runs silent");
    };

    const LaunchSettings settings = Keeper().read ? Keeper().read() : LaunchSettings{};
    bool muted = settings.muted;
    AudioSystem::SetPaused(muted);
    Strings::UseSetting(settings.language);
    Text::SetScale(settings.largeText ? Text::kLargeScale : 1.0f);
    Log("Settings: language " + Strings::Language() + ", text size " + (Text::Scale() > 1.0f ? "large" : "normal") +
        ", sound " + (muted ? "off" : "on"));

    int exitCode = 0;
    {
        Engine engine;
        RuntimeSystems systems = InstallRuntime(engine, display.renderer.get());
        // A window shows only changed pictures; headless runs draw every frame, as their
        // screenshots and tests expect.
        FramePacer pacer(*systems.render);
        if (!o.headless) systems.render->SetSkipUnchanged(true);
        // Of a headless run's frames only the one saved is seen.
        if (o.headless && shot) systems.render->SetDrawOnlyScreenshots(true);
        for (auto& hook : ReadyHooks()) hook(engine);
#ifdef __EMSCRIPTEN__
        WebPhone::Attach(engine, *systems.input, display.window.get());
#endif
        for (const SceneEntry& s : scenes) engine.RegisterScene(s.buildIndex, s.name, s.build);
        if (!engine.HasScene(o.scene)) {
            std::cerr << "turtle-pet: no scene with build index " << o.scene << "\n";
            return 2;
        }
        engine.LoadScene(o.scene);
        std::optional<HeadlessPace> hold;
        if (o.headless && AnswersOwed()) hold.emplace(AnswersOwed());

        const double step = 1.0 / 60.0;
        long frameLimit = -1;
        if (o.frames) frameLimit = *o.frames;
        else if (o.seconds && o.headless) frameLimit = std::max(1L, static_cast<long>(std::ceil(*o.seconds / step - 1e-6)));
        else if (o.seconds) frameLimit = -1;  // a window's seconds are the wall clock's: it may sleep through many frames
        else if (o.headless) frameLimit = player ? static_cast<long>(std::ceil((player->EndTime() + 0.5) / step)) : 60;
        const double shotAt = o.screenshotAt.value_or(-1.0);

        unsigned orientation = Screen::OrientationVersion();
        if (!o.headless && Screen::Orientation() == ScreenOrientation::Landscape) orientation = ~0u;
        auto last = std::chrono::steady_clock::now();
        // A window sleeps between frames until something is due; headless runs never wait.
        const auto epoch = last;
        const auto seconds = [&](std::chrono::steady_clock::time_point t) {
            return std::chrono::duration<double>(t - epoch).count();
        };
        const bool wallEnd = !o.headless && o.seconds && !o.frames;
        FrameSchedule schedule;
        std::optional<EventWait> events;
        if (!o.headless) events.emplace();
        double elapsed = 0.0;
        long frame = 1;
        // One frame a call, so that a browser's page can call it; false once the run is over.
        const std::function<bool()> frameStep = [&]() -> bool {
            if (engine.QuitRequested() || (frameLimit >= 0 && frame > frameLimit)) return false;
            double dt = step;
            bool input = false;
            if (!o.headless) {
                // The browser paces a page's frames itself; a window sleeps until something is due.
                if (frame > 1 && !FrameLoop::PacedByBrowser()) {
                    // A played input file and a screenshot asked for a moment keep their times.
                    const bool keepTime = (player && !player->Done()) || (shot && !systems.render->ScreenshotTaken());
                    WaitForNextFrame(*events, schedule, engine, pacer.Interval(Screen::TargetFrameRate()), last,
                                     seconds(std::chrono::steady_clock::now()), keepTime,
                                     wallEnd ? *o.seconds - elapsed : std::numeric_limits<double>::infinity());
                }
                const auto now = std::chrono::steady_clock::now();
                dt = frame == 1 ? step : std::chrono::duration<double>(now - last).count();
                if (FixedFrames() && FixedFrames()()) dt = step;
                last = now;
                input = events->InputWaiting();
                PumpEvents(display, engine, *systems.input, pacer);
            } else {
                if (hold) hold->BeforeFrame(StopAsked);
                PumpSignals(engine);
                if (engine.QuitRequested()) return false;
            }
            elapsed += dt;
            if (player) player->Advance(elapsed, *systems.input);
            const bool lastFrame = wallEnd ? elapsed + 1e-9 >= *o.seconds : frameLimit > 0 && frame == frameLimit;
            const bool wantShot = shot && !systems.render->ScreenshotTaken() &&
                                  ((shotAt >= 0 && elapsed + 1e-9 >= shotAt) || (shotAt < 0 && lastFrame) ||
                                   (shotAt >= 0 && lastFrame));
            if (wantShot) systems.render->RequestScreenshot(o.screenshot);
            const long drawnBefore = systems.render->FramesDrawn();
            engine.Frame(dt);
            schedule.FrameDone(seconds(last), systems.render->FramesDrawn() != drawnBefore, input);
            if (!o.headless) {
                if (frame == 1) {
                    Log("Window: first frame on screen");
                    openSound();
                }
                RasterCache::Shared().WritePending();
            }
            KeepMute(muted);
            if (Input::GetKeyDown(Key::Escape) && !UiSystem::FocusedInput()) {
                [[maybe_unused]] const bool claimed = PressBack(engine);
#ifdef __EMSCRIPTEN__
                WebPhone::BackAnswered(claimed);
#endif
            }

            if (Screen::OrientationVersion() != orientation) {
                orientation = Screen::OrientationVersion();
                int w = Screen::Width(), h = Screen::Height();
                PortraitSize(w, h);
                if (display.window && kPageSizesCanvas) {
#ifdef __EMSCRIPTEN__
                    WebPhone::SetLandscape(!PortraitNow());
#endif
                } else if (display.window) {
                    FitWindow(display, WindowLongSide(display));
                    UpdateScreenFromWindow(display);
                } else if (display.surface) {
                    MakeSurfaceRenderer(display, w, h);
                    systems.render->SetRenderer(display.renderer.get());
                } else {
                    Screen::SetSize(w, h);
                }
            }
#ifdef __EMSCRIPTEN__
            WebPhone::FrameDone(engine.ActiveSceneIndex(), systems.render->FramesDrawn());
#endif
            ++frame;
            return !(wallEnd && lastFrame);
        };
        exitCode = FrameLoop::Run(frameStep, [&] {
#ifdef __EMSCRIPTEN__
            WebPhone::Detach();
#endif
            Log("Frames drawn: " + std::to_string(systems.render->FramesDrawn()) + " of " + std::to_string(frame - 1));
            int code = 0;
            if (shot && !systems.render->ScreenshotTaken()) {
                LogError("Screenshot: no frame was drawn to \"" + o.screenshot + "\"");
                code = 1;
            }
            if (!engine.QuitRequested()) engine.Quit();
            if (display.window) SaveStore::Current().SetInt(kWindowSizeKey, WindowLongSide(display));
            return code;
        });
    }
    EndRunLoop();
    return exitCode;
}

}  // namespace

void Application::OnEngineReady(std::function<void(Engine&)> hook) { ReadyHooks().push_back(std::move(hook)); }
void Application::KeepSettingsWith(SettingsKeeper keeper) { Keeper() = std::move(keeper); }
void Application::FixFrameLengthWhile(std::function<bool()> fixed) { FixedFrames() = std::move(fixed); }
void Application::HoldHeadlessClockWhile(std::function<int()> answersOwed) { AnswersOwed() = std::move(answersOwed); }
const char* Application::Version() { return TP_VERSION; }
std::string Application::PlatformName() { return SDL_GetPlatform(); }
void Application::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) LogWarning("Cannot open " + url + ": " + SDL_GetError());
}

int Application::Run(int argc, char** argv, const std::vector<SceneEntry>& scenes) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLine::Result parsed = CommandLine::Parse(args);
    if (!parsed.error.empty()) {
        std::cerr << "turtle-pet: " << parsed.error << "\n(see turtle-pet --help)\n";
        return 2;
    }
    const RunOptions& o = parsed.options;
    if (o.help) {
        std::cout << CommandLine::Help();
        return 0;
    }
    if (o.version) {
        std::cout << "turtle-pet " << Version() << "\n";
        return 0;
    }
    Logger::SetStderrLevel(o.verbose ? LogLevel::Debug : LogLevel::Info);

    // Input files are checked whole before anything runs.
    std::unique_ptr<InputPlayer> player;
    if (!o.inputFile.empty()) {
        std::ifstream in(o.inputFile, std::ios::binary);
        if (!in) {
            std::cerr << "turtle-pet: cannot read the input file " << o.inputFile << "\n";
            return 2;
        }
        std::string text;
        if (!ReadInputText(in, text)) {
            std::cerr << "turtle-pet: the input file " << o.inputFile << " is larger than 8 MiB, the most an input file may hold\n";
            return 2;
        }
        if (in.bad()) {  // a folder opens, but reads nothing
            std::cerr << "turtle-pet: cannot read the input file " << o.inputFile << "\n";
            return 2;
        }
        InputScriptParse script = ParseInputScript(text);
        if (!script.errors.empty()) {
            // A file of garbage has a bad line a line: the first few say what is wrong.
            constexpr std::size_t kShown = 20;
            for (std::size_t i = 0; i < std::min(kShown, script.errors.size()); ++i)
                std::cerr << o.inputFile << ": " << script.errors[i] << "\n";
            if (script.errors.size() > kShown)
                std::cerr << o.inputFile << ": and " << script.errors.size() - kShown << " more bad lines\n";
            return 2;
        }
        player = std::make_unique<InputPlayer>(std::move(script.actions));
    }

    const bool runs = o.seconds || o.frames || player || !o.screenshot.empty() || (!o.dumpSave && !o.SaveCommand());
    if (runs && !o.headless && !DisplayLikely()) {
        std::cerr << kNoDisplay;
        return 2;
    }

    const fs::path folder = SaveFolder(o);
    std::error_code ec;
    fs::create_directories(folder, ec);
    const SaveFolderLock lock(folder);
    if (lock.Result() == SaveFolderLock::Outcome::Held) return AnotherCopyRuns(folder, runs && !o.headless);
    Logger::SetFile(folder / "log.txt");
    Log("turtle-pet " + std::string(Version()) + " on " + PlatformName() + ", save in " + folder.string() +
        ", assets in " + Resources::Root().string());
    LogPreferredLocales();
    if (lock.Result() == SaveFolderLock::Outcome::Unavailable)
        LogWarning("Cannot lock the save folder " + folder.string() + " (" + lock.Problem() +
                   "): a second copy of the game on it would go unnoticed");
    // Set before the save opens: a rescue's and the history's copies are named by the game's clock.
    if (o.now) Clock::Set(*o.now);
    SaveHistory history(folder);  // outlives the store, whose last writes may call on it
    std::unique_ptr<SaveStore> save = SaveStore::Open(folder / "save.db");
    SaveStore::SetCurrent(save.get());

    int code = 0;
    if (o.SaveCommand()) {
        if (o.listSaves) code = SaveCommands::List(*save, std::cout, std::cerr);
        // What they did goes with the log, leaving standard output to the list and --dump-save.
        if (o.restoreSave) code = SaveCommands::Restore(*save, *o.restoreSave, std::cerr, std::cerr);
        if (!o.exportSave.empty()) code = SaveCommands::Export(*save, o.exportSave, std::cerr, std::cerr);
        if (!o.importSave.empty()) code = SaveCommands::Import(*save, o.importSave, std::cerr, std::cerr);
    }
    if (runs && code == 0) {
        history.TakeDailyIfDue(*save);
        save->SetAfterSave([&history, store = save.get()] { history.TakeDailyIfDue(*store); });
        StaticState::ResetAll();
        if (o.now) Clock::Set(*o.now);
        Random::Seed(o.seed ? *o.seed : std::random_device{}());
        if (SDL_Init(SDL_INIT_EVENTS) != 0) {
            std::cerr << "turtle-pet: cannot start SDL: " << SDL_GetError() << "\n";
            return 1;
        }
        // The browser's loop never comes back here: its end runs the same tail.
        FrameLoop::AtExit([&o, &save](int status) {
            EndRunLoop();
            EndRun(o, *save, true, status);
        });
        code = RunLoop(o, scenes, player.get());
        SDL_Quit();
    }
    return EndRun(o, *save, runs, code);
}

}  // namespace engine
