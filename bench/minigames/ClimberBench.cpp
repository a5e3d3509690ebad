// The climber's frame at stage 20 (all twenty stages' ledges, coins and markers alive, ledges
// swinging at their stages' speeds) against its frame at stage 1, measured in one run.
#include "ClimberAutoplayer.h"
#include "minigames/jumpup/JumpUpScene.h"
#include "minigames/jumpup/Spawner.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include "platform/render/RenderSystem.h"
#include "support/SoftwareDraw.h"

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

// Stage 20 drawn on the software renderer, against the same draws on a bare SDL_Renderer.
void BM_ClimberBusiestFrameDrawn(benchmark::State& state) {
    Climb climb(20);
    benchsupport::SoftwareDraw draw(*climb.engine.GetSubsystem<engine::RenderSystem>());
    for (auto _ : state) climb.engine.Frame(kFrame);
    draw.Report(state);
}
BENCHMARK(BM_ClimberBusiestFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(300);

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

namespace {

// A real run, the first of the seeds 1, 2, ... to last through the late stretch, played by the
// unhampered autoplayer through the input a finger would make: the engine's frame (the player's
// own looking and deciding left out) over the run's first ten seconds against ten seconds late in
// the run, and the most objects alive in each. The climb's twenty stages are all built by about
// 160 s, where this player's runs end, so the late stretch is the ten seconds before that.
constexpr double kLateFrom = 150.0;

void BM_ClimberLateInARun(benchmark::State& state) {
    for (auto _ : state) {
      bool measured = false;
      for (std::uint32_t seed = 1; seed <= 12 && !measured; ++seed) {
        Climb climb;
        engine::RuntimeSystems systems{};
        systems.input = climb.engine.GetSubsystem<engine::InputSystem>();
        engine::InputPlayer input({});
        ClimberAutoplayer player(climb.engine, input, ClimberAutoplayer::Unhampered(), seed, 0.5);
        double now = kFrame, early = 0.0, late = 0.0;
        int earlyFrames = 0, lateFrames = 0;
        std::size_t earlyObjects = 0, lateObjects = 0;
        player.Look(now);
        const long total = static_cast<long>(200.0 / kFrame);
        for (long frame = 0; frame < total; ++frame) {
            now += kFrame;
            player.Act(now);
            input.Advance(now, *systems.input);
            const auto t0 = Clock::now();
            climb.engine.Frame(kFrame);
            const double spent = std::chrono::duration<double>(Clock::now() - t0).count();
            player.Look(now);
            if (now >= 1.0 && now < 11.0) {
                early += spent;
                ++earlyFrames;
                earlyObjects = std::max(earlyObjects, climb.engine.Objects().size());
            }
            if (now >= kLateFrom && now < kLateFrom + 10.0) {
                late += spent;
                ++lateFrames;
                lateObjects = std::max(lateObjects, climb.engine.Objects().size());
            }
            if (JumpUp::Spawner::Instance) state.counters["stage"] = JumpUp::Spawner::Instance->currentStage;
            if (climb.engine.Find("GameOverPanel") && climb.engine.Find("GameOverPanel")->ActiveSelf()) break;
        }
        if (lateFrames < 590) continue;  // over before the late stretch ended
        state.counters["first_10s_us"] = early / earlyFrames * 1e6;
        state.counters["late_us"] = late / lateFrames * 1e6;
        state.counters["ratio"] = (late / lateFrames) / (early / earlyFrames);
        state.counters["objects_first_10s"] = static_cast<double>(earlyObjects);
        state.counters["objects_late"] = static_cast<double>(lateObjects);
        state.counters["seed"] = seed;
        measured = true;
      }
      if (!measured) state.SkipWithError("no run of the twelve seeds lasted through the late stretch");
    }
}
BENCHMARK(BM_ClimberLateInARun)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
