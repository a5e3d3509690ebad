// The engine's own cost per frame: 1,000 objects with a per-frame update and 200 running routines,
// against a plain loop making the same 1,000 update calls.
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

using namespace engine;

namespace {

struct Mover : Component {
    float travelled = 0.0f;
    std::int64_t updates = 0;
    void OnUpdate() override {
        travelled += Time::DeltaTime() * 2.0f;
        ++updates;
    }
};

Routine Ticker(std::int64_t& ticks) {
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
    std::int64_t ticks = 0;
    World() {
        for (int i = 0; i < kObjects; ++i) movers.push_back(engine.CreateObject("o").AddComponent<Mover>());
        for (int i = 0; i < kRoutines; ++i) movers[static_cast<std::size_t>(i)]->StartRoutine(Ticker(ticks));
        engine.RunFrames(3, kFrame);
    }
};

// What an honest game loop without the engine would do: a vector of pointers to the same
// objects, one virtual update each.
void PlainPass(const std::vector<Component*>& plain) {
    for (Component* c : plain) c->OnUpdate();
    benchmark::ClobberMemory();
}

void BM_PlainUpdateLoop(benchmark::State& state) {
    World w;
    std::vector<Component*> plain(w.movers.begin(), w.movers.end());
    for (auto _ : state) PlainPass(plain);
}
BENCHMARK(BM_PlainUpdateLoop);

void BM_EngineFrame(benchmark::State& state) {
    World w;
    for (auto _ : state) w.engine.Frame(kFrame);
}
BENCHMARK(BM_EngineFrame);

// The ratio, from short blocks of engine frames and plain passes taken in turn, so that both
// sides see the same moments of a shared machine's load.
void BM_EngineFrameAgainstPlainLoop(benchmark::State& state) {
    World w;
    const std::vector<Component*> plain(w.movers.begin(), w.movers.end());
    constexpr int kBlock = 50;
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, plainTime{};
    std::int64_t blocks = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) w.engine.Frame(kFrame);
        const auto t1 = Clock::now();
        for (int i = 0; i < kBlock; ++i) PlainPass(plain);
        const auto t2 = Clock::now();
        engineTime += t1 - t0;
        plainTime += t2 - t1;
        ++blocks;
    }
    const auto perPass = [&](Clock::duration d) {
        return std::chrono::duration<double, std::nano>(d).count() / static_cast<double>(blocks * kBlock);
    };
    state.counters["engine_frame_ns"] = perPass(engineTime);
    state.counters["plain_loop_ns"] = perPass(plainTime);
    state.counters["ratio_vs_plain_loop"] = perPass(engineTime) / perPass(plainTime);
    // Both sides really did their work: every update of every frame and pass, every routine step.
    const std::int64_t frames = w.engine.FrameCount();
    for (const Mover* m : w.movers)
        if (m->updates != frames + blocks * kBlock) state.SkipWithError("an update was skipped");
    if (w.ticks != kRoutines * frames) state.SkipWithError("a routine step was skipped");
}
BENCHMARK(BM_EngineFrameAgainstPlainLoop);

}  // namespace
