// The climber's frame at stage 20 (all twenty stages' ledges, coins and markers alive, ledges
// swinging at their stages' speeds) against its frame at stage 1, measured in one run.
#include "minigames/jumpup/JumpUpScene.h"
#include "minigames/jumpup/Spawner.h"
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

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;

// A climber scene grown to `stages` stages, with its turtle still held at the start so the dead
// zone sweeps nothing away.
struct Climb {
    std::unique_ptr<engine::SaveStore> store = engine::SaveStore::InMemory();
    engine::NullRenderer renderer;
    engine::Engine engine;

    explicit Climb(int stages = 1) {
        engine::StaticState::ResetAll();
        engine::Screen::SetSize(1080, 1920);
        engine::SaveStore::SetCurrent(store.get());
        engine::InstallRuntime(engine, &renderer);
        engine.RegisterScene(3, "JumpUp", BuildJumpUpScene);
        engine::Random::Seed(20);
        engine.LoadScene(3);
        engine.Frame(kFrame);
        GrowTo(stages);
    }
    void GrowTo(int stages) {
        for (int s = JumpUp::Spawner::Instance->currentStage + 1; s <= stages; ++s)
            JumpUp::Spawner::Instance->GenerateNewTile(s);
        engine.RunFrames(30, kFrame);  // the new copies start and settle
    }
    ~Climb() { engine::SaveStore::SetCurrent(nullptr); }
};

double SecondsPerFrame(Climb& c, int frames) {
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) c.engine.Frame(kFrame);
    return std::chrono::duration<double>(Clock::now() - t0).count() / frames;
}

void BM_ClimberFrame(benchmark::State& state) {
    Climb climb(static_cast<int>(state.range(0)));
    for (auto _ : state) climb.engine.Frame(kFrame);
    state.counters["objects"] = static_cast<double>(climb.engine.Objects().size());
}
BENCHMARK(BM_ClimberFrame)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

// Both frames in one measurement: one scene timed at stage 1, then grown to stage 20 and timed
// again, many times over so that machine noise hits both alike.
void BM_ClimberStage20OverStage1(benchmark::State& state) {
    double a = 0.0, b = 0.0;
    for (auto _ : state) {
        Climb climb;
        a += SecondsPerFrame(climb, 120);
        climb.GrowTo(20);
        b += SecondsPerFrame(climb, 120);
    }
    state.counters["stage1_us"] = a / static_cast<double>(state.iterations()) * 1e6;
    state.counters["stage20_us"] = b / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = b / a;
}
BENCHMARK(BM_ClimberStage20OverStage1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
