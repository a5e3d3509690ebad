// The skate runner's busiest frame against its first: three coin waves of 81 in sight and tiles
// at the speed of a long run, against the run just started. Measured in one run, many times over,
// so that machine noise hits both alike.
#include "minigames/skate/CoinsSpawn.h"
#include "minigames/skate/Manager.h"
#include "minigames/skate/SkateScene.h"
#include "minigames/skate/SkateTileSpawn.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include "platform/render/RenderSystem.h"
#include "support/SoftwareDraw.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;

struct Run {
    std::unique_ptr<engine::SaveStore> store = engine::SaveStore::InMemory();
    engine::NullRenderer renderer;
    engine::Engine engine;

    Run() {
        engine::StaticState::ResetAll();
        engine::Screen::SetSize(1920, 1080);
        engine::SaveStore::SetCurrent(store.get());
        engine::InstallRuntime(engine, &renderer);
        engine.RegisterScene(4, "Skate", BuildSkateScene);
        engine::Random::Seed(20);
        engine.LoadScene(4);
        engine.Frame(kFrame);
        Skate::Manager::Instance->StartGame();
        // Nobody to hit: the run goes on however busy it gets.
        engine.Destroy(engine.Find("Turtle"));
        engine.RunFrames(10, kFrame);
    }
    // A long run's speed, and three full waves spread across the screen and beyond.
    void MakeBusy() {
        Skate::Manager::Instance->score = 150.0f;
        const engine::Template& coin = Skate::CoinsSpawn::Instance->coin;
        for (int wave = 0; wave < 3; ++wave)
            for (int i = 0; i < 9; ++i)
                for (int j = 0; j < 9; ++j) {
                    engine::SceneObject& c = engine.Spawn(coin, {.position = engine::Vector3{-8.0f + 9.5f * wave + i, -3.5f + j, 0.0f}});
                    c.name = "Coin";
                }
        engine.RunFrames(5, kFrame);
    }
    ~Run() { engine::SaveStore::SetCurrent(nullptr); }
};

double SecondsPerFrame(Run& r, int frames) {
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) r.engine.Frame(kFrame);
    return std::chrono::duration<double>(Clock::now() - t0).count() / frames;
}

void BM_SkateFrame(benchmark::State& state) {
    Run run;
    if (state.range(0)) run.MakeBusy();
    for (auto _ : state) run.engine.Frame(kFrame);
    state.counters["objects"] = static_cast<double>(run.engine.Objects().size());
}
BENCHMARK(BM_SkateFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Three coin waves at top speed drawn on the software renderer, against the same draws on a
// bare SDL_Renderer.
void BM_SkateBusiestFrameDrawn(benchmark::State& state) {
    Run run;
    run.MakeBusy();
    benchsupport::SoftwareDraw draw(*run.engine.GetSubsystem<engine::RenderSystem>());
    for (auto _ : state) run.engine.Frame(kFrame);
    draw.Report(state);
}
BENCHMARK(BM_SkateBusiestFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_SkateBusiestOverFirst(benchmark::State& state) {
    double a = 0.0, b = 0.0;
    for (auto _ : state) {
        Run run;
        a += SecondsPerFrame(run, 60);
        run.MakeBusy();
        b += SecondsPerFrame(run, 60);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_us"] = a / n * 1e6;
    state.counters["busiest_us"] = b / n * 1e6;
    state.counters["ratio"] = b / a;
    state.counters["budget_share"] = b / n / kFrame;
}
BENCHMARK(BM_SkateBusiestOverFirst)->Unit(benchmark::kMillisecond)->Iterations(20);

// A long run in its steady state: waves come and go, tiles recycle. Tiles are never made anew;
// the coin pool only grows when more coins are in play at once than ever before (at most three
// waves of 81), never frame by frame.
void BM_SkateSteadyStatePools(benchmark::State& state) {
    Run run;
    run.engine.RunFrames(60 * 60, kFrame);  // a minute: the pools reach their size
    const std::size_t coins = Skate::CoinsSpawn::Instance->CoinsMade();
    const std::size_t tiles = Skate::SkateTileSpawn::Instance->TilesMade();
    const std::size_t objects = run.engine.Objects().size();
    for (auto _ : state) run.engine.Frame(kFrame);
    state.counters["coins_made_since"] = static_cast<double>(Skate::CoinsSpawn::Instance->CoinsMade() - coins);
    state.counters["tiles_made_since"] = static_cast<double>(Skate::SkateTileSpawn::Instance->TilesMade() - tiles);
    state.counters["objects_added"] = static_cast<double>(run.engine.Objects().size()) - static_cast<double>(objects);
}
BENCHMARK(BM_SkateSteadyStatePools)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace
