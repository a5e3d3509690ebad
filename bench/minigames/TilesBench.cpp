// The tile game's busiest frame against its first: the largest board of the shipped table
// (5 x 5, every card turning) in the frame a tap lands, and the frames of the turn after it,
// against the first level's board at rest. Allocations are counted per frame, so the steady
// state shows it makes nothing new.
#include "minigames/tiles/GameManager.h"
#include "minigames/tiles/TilesScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include "platform/render/RenderSystem.h"
#include "support/AllocationCounter.h"
#include "support/SoftwareDraw.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;

struct Board {
    std::unique_ptr<engine::SaveStore> store = engine::SaveStore::InMemory();
    engine::NullRenderer renderer;
    engine::Engine engine;
    engine::RuntimeSystems systems;

    Board() {
        engine::StaticState::ResetAll();
        engine::Logger::SetEcho(false);
        engine::Screen::SetSize(1080, 1920);
        engine::SaveStore::SetCurrent(store.get());
        systems = engine::InstallRuntime(engine, &renderer);
        engine.RegisterScene(6, "Tiles", BuildTilesScene);
        engine::Random::Seed(20);
        engine.LoadScene(6);
        engine.Frame(kFrame);
        engine::UiSystem::ClickByName(engine, "StartButton");
        engine.RunFrames(30, kFrame);  // the first board dealt and turned
    }
    ~Board() {
        engine::SaveStore::SetCurrent(nullptr);
        engine::Logger::SetEcho(true);
    }
    Project::GameManager& Game() { return *Project::GameManager::Instance(); }

    // Right answers until the last level's board is dealt; the time is refilled on the way.
    void ToLargestBoard() {
        const int last = static_cast<int>(Game().Levels().size()) - 1;
        while (Game().CurrentLevel() < last) {
            Game().ReceiveResult(true);
            engine.Frame(kFrame);
        }
        engine.RunFrames(30, kFrame);
    }
    Project::Tile* AngryTile() {
        for (const auto& t : Game().Tiles())
            if (t->Object().ActiveSelf() && t->tileContent && t->tileContent->isAngry) return t.Get();
        return nullptr;
    }
    // A finger on an angry face: pressed in one frame, released (the tap) in the next.
    void Press() {
        engine::UiSystem::UpdateAllLayouts();
        auto* rect = AngryTile()->Object().GetComponent<engine::UiRect>();
        at = rect->GetCanvas()->CanvasToScreen(rect->CanvasRect().Center());
        systems.input->QueuePointerDown(at);
    }
    void Release() { systems.input->QueuePointerUp(at); }
    engine::Vector2 at{};
};

struct Timing {
    double seconds = 0;
    long long allocations = 0;
    long frames = 0;
    void Frame(engine::Engine& e) {
        const long long a = benchsupport::Allocations();
        const auto t0 = Clock::now();
        e.Frame(kFrame);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        allocations += benchsupport::Allocations() - a;
        ++frames;
    }
    double Micros() const { return frames ? seconds / static_cast<double>(frames) * 1e6 : 0; }
    double AllocationsPerFrame() const { return frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0; }
};

void BM_TilesFirstBoardAtRest(benchmark::State& state) {
    Board b;
    Timing t;
    for (auto _ : state) t.Frame(b.engine);
    state.counters["frame_us"] = t.Micros();
    state.counters["allocs_per_frame"] = t.AllocationsPerFrame();
}
BENCHMARK(BM_TilesFirstBoardAtRest)->Unit(benchmark::kMicrosecond);

// One iteration: a tap on the 5 x 5 board, then the 24 frames of the turn it starts.
void BM_TilesLargestBoardTapAndTurn(benchmark::State& state) {
    Board b;
    b.ToLargestBoard();
    Timing press, tap, turning;
    for (auto _ : state) {
        b.Press();
        press.Frame(b.engine);
        b.Release();
        tap.Frame(b.engine);
        // A right answer gives more time back than its turn takes, so the run never ends here.
        for (int i = 0; i < 24; ++i) turning.Frame(b.engine);
    }
    state.counters["tiles"] = b.Game().ActiveTiles();
    state.counters["tap_frame_us"] = tap.Micros();
    state.counters["turning_frame_us"] = turning.Micros();
    state.counters["press_frame_us"] = press.Micros();
    state.counters["allocs_tap_frame"] = tap.AllocationsPerFrame();
    state.counters["allocs_turning_frame"] = turning.AllocationsPerFrame();
}
BENCHMARK(BM_TilesLargestBoardTapAndTurn)->Unit(benchmark::kMillisecond)->Iterations(200);

// Both in one measurement, many times over, so that machine noise hits both alike.
void BM_TilesBusiestOverFirst(benchmark::State& state) {
    double first = 0, busiest = 0;
    for (auto _ : state) {
        Board b;
        Timing rest;
        for (int i = 0; i < 120; ++i) rest.Frame(b.engine);
        b.ToLargestBoard();
        Timing tap;
        for (int i = 0; i < 20; ++i) {
            b.Press();
            b.engine.Frame(kFrame);
            b.Release();
            tap.Frame(b.engine);
            b.engine.RunFrames(24, kFrame);
        }
        first += rest.Micros();
        busiest += tap.Micros();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_us"] = first / n;
    state.counters["busiest_us"] = busiest / n;
    state.counters["ratio"] = busiest / first;
    state.counters["of_60fps_budget"] = busiest / n / (1e6 / 60.0);
}
BENCHMARK(BM_TilesBusiestOverFirst)->Unit(benchmark::kMillisecond)->Iterations(10);

// The 5 x 5 board's taps and turns drawn on the software renderer, against the same draws on a
// bare SDL_Renderer.
void BM_TilesBusiestFrameDrawn(benchmark::State& state) {
    Board b;
    b.ToLargestBoard();
    benchsupport::SoftwareDraw draw(*b.systems.render);
    for (auto _ : state) {
        b.Press();
        b.engine.Frame(kFrame);
        b.Release();
        b.engine.RunFrames(25, kFrame);
    }
    draw.Report(state);
}
BENCHMARK(BM_TilesBusiestFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
