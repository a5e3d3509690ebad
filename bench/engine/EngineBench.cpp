// The engine's own cost per frame: 1,000 objects with a per-frame update and 200 running routines,
// against a plain loop making the same 1,000 update calls.
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace engine;

namespace {

struct Mover : Component {
    float travelled = 0.0f;
    void OnUpdate() override { travelled += Time::DeltaTime() * 2.0f; }
};

Routine Ticker(int& ticks) {
    for (;;) {
        co_await NextFrame();
        ++ticks;
    }
}

constexpr int kObjects = 1000;
constexpr int kRoutines = 200;
constexpr double kFrame = 1.0 / 60.0;

struct World {
    Engine engine;
    std::vector<Mover*> movers;
    int ticks = 0;
    World() {
        for (int i = 0; i < kObjects; ++i) movers.push_back(engine.CreateObject("o").AddComponent<Mover>());
        for (int i = 0; i < kRoutines; ++i) movers[static_cast<std::size_t>(i)]->StartRoutine(Ticker(ticks));
        engine.RunFrames(3, kFrame);
    }
};

// Nanoseconds for one pass of the plain loop, measured in this run on the same components.
double PlainLoopNanos(World& w) {
    std::vector<Component*> plain(w.movers.begin(), w.movers.end());
    const int passes = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int p = 0; p < passes; ++p) {
        for (Component* c : plain) c->OnUpdate();
        benchmark::ClobberMemory();
    }
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / passes;
}

void BM_PlainUpdateLoop(benchmark::State& state) {
    World w;
    std::vector<Component*> plain(w.movers.begin(), w.movers.end());
    for (auto _ : state) {
        for (Component* c : plain) c->OnUpdate();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainUpdateLoop);

void BM_EngineFrame(benchmark::State& state) {
    World w;
    const double plain = PlainLoopNanos(w);
    const auto start = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    for (auto _ : state) {
        w.engine.Frame(kFrame);
        ++frames;
    }
    const double frameNanos =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(frames);
    state.counters["plain_loop_ns"] = plain;
    state.counters["ratio_vs_plain_loop"] = frameNanos / plain;
}
BENCHMARK(BM_EngineFrame);

}  // namespace
