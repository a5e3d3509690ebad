// The food catch's busiest frame against its first one and against the 60 fps budget: at score
// 100 an item drops every frame and a coin wave comes every second, so about 170 items fall at
// once. Also counts heap allocations in that steady state, which the pools should bring to none.
#include "minigames/foodcatch/FoodCatchScene.h"
#include "minigames/foodcatch/FoodSpawn.h"
#include "minigames/runs/MinigamesManager.h"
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
#include <string>
#include "platform/render/RenderSystem.h"
#include "support/AllocationCounter.h"
#include "support/SoftwareDraw.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;

struct Catch {
    std::unique_ptr<engine::SaveStore> store = engine::SaveStore::InMemory();
    engine::NullRenderer renderer;
    engine::Engine engine;

    Catch() {
        engine::StaticState::ResetAll();
        engine::Screen::SetSize(1080, 1920);
        engine::SaveStore::SetCurrent(store.get());
        engine::InstallRuntime(engine, &renderer);
        engine.RegisterScene(2, "FoodCatch", BuildFoodCatchScene);
        engine::Random::Seed(20);
        engine.LoadScene(2);
        engine.RunFrames(2, kFrame);
    }
    ~Catch() { engine::SaveStore::SetCurrent(nullptr); }

    FoodCatch::FoodSpawn& Spawn() { return *engine.FindObjectOfType<FoodCatch::FoodSpawn>(); }
    // The fastest the rules drop, with nothing caught so the run never ends.
    void Busiest() {
        engine.Find("Turtle")->SetActive(false);
        MinigamesManager::Instance()->StartGame();
        MinigamesManager::Instance()->score = 100.0f;
        for (int second = 0; second < 6; ++second) Second();
    }
    void Second() {
        Spawn().nextwave = 100;
        engine.RunFrames(60, kFrame);
    }
    int Falling() const {
        int n = 0;
        for (const auto& o : engine.Objects())
            n += o->ActiveSelf() && (o->name == "Food" || o->name == "Soap" || o->name == "Coin") ? 1 : 0;
        return n;
    }
};

double SecondsPerFrame(Catch& c, int frames) {
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
        if (i % 60 == 0) c.Spawn().nextwave = 100;
        c.engine.Frame(kFrame);
    }
    return std::chrono::duration<double>(Clock::now() - t0).count() / frames;
}

void BM_FoodCatchFirstFrame(benchmark::State& state) {
    Catch c;
    for (auto _ : state) c.engine.Frame(kFrame);
}
BENCHMARK(BM_FoodCatchFirstFrame)->Unit(benchmark::kMicrosecond);

void BM_FoodCatchBusiestFrame(benchmark::State& state) {
    Catch c;
    c.Busiest();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 60 == 0) c.Spawn().nextwave = 100;
        c.engine.Frame(kFrame);
    }
    state.counters["falling"] = c.Falling();
}
BENCHMARK(BM_FoodCatchBusiestFrame)->Unit(benchmark::kMicrosecond);

// Both frames in one measurement, against each other and against 1/16 of a 60 fps frame, and
// the heap allocations per busiest frame.
void BM_FoodCatchBusiestOverFirst(benchmark::State& state) {
    double first = 0.0, busiest = 0.0;
    long long allocations = 0;
    int falling = 0;
    for (auto _ : state) {
        Catch c;
        first += SecondsPerFrame(c, 120);
        c.Busiest();
        const long long before = benchsupport::Allocations();
        busiest += SecondsPerFrame(c, 240);
        allocations += benchsupport::Allocations() - before;
        falling = c.Falling();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_us"] = first / n * 1e6;
    state.counters["busiest_us"] = busiest / n * 1e6;
    state.counters["ratio"] = busiest / first;
    state.counters["budget_share"] = busiest / n / (kFrame / 16.0);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n / 240.0;
    state.counters["falling"] = falling;
    Catch last;
    last.Busiest();
    SecondsPerFrame(last, 240);
    for (int kind : {0, 1, 2})
        state.counters[std::string("grown_") + "fsc"[kind]] =
            static_cast<double>(last.Spawn().Made(kind)) - last.Spawn().pooledCopies[static_cast<std::size_t>(kind)];
}
BENCHMARK(BM_FoodCatchBusiestOverFirst)->Unit(benchmark::kMillisecond)->Iterations(10);

// About 220 items falling, drawn on the software renderer, against the same draws on a bare
// SDL_Renderer.
void BM_FoodCatchBusiestFrameDrawn(benchmark::State& state) {
    Catch c;
    c.Busiest();
    benchsupport::SoftwareDraw draw(*c.engine.GetSubsystem<engine::RenderSystem>());
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 60 == 0) c.Spawn().nextwave = 100;
        c.engine.Frame(kFrame);
    }
    draw.Report(state);
}
BENCHMARK(BM_FoodCatchBusiestFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
