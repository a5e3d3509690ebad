// The jet's frame at its busiest (every wall the rules keep alive at once, the turtle flying
// through gap after gap, a point and its sparkle every wall) against its first frame, and what a
// steady flight allocates per frame.
#include "minigames/jet/JetScene.h"
#include "minigames/jet/ObstaclesSpawner.h"
#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/physics/Body.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include "platform/render/RenderSystem.h"
#include "support/AllocationCounter.h"
#include "support/SoftwareDraw.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
using TurtleJet::Tuning;

// A jet scene flown by a pilot who cannot miss: every gap at the spawner's height and the turtle
// held there without gravity, so walls keep coming and scoring for as long as the bench runs.
struct Flight {
    std::unique_ptr<engine::SaveStore> store = engine::SaveStore::InMemory();
    engine::NullRenderer renderer;
    engine::Engine engine;
    TurtleJet::ObstaclesSpawner* spawner = nullptr;

    Flight() {
        engine::StaticState::ResetAll();
        engine::Logger::SetEcho(false);
        engine::Screen::SetSize(1080, 1920);
        engine::SaveStore::SetCurrent(store.get());
        engine::InstallRuntime(engine, &renderer);
        engine.RegisterScene(7, "TurtleJet", BuildJetScene);
        engine::Random::Seed(20);
        engine.LoadScene(7);
        engine.Frame(kFrame);
        spawner = engine.FindObjectOfType<TurtleJet::ObstaclesSpawner>();
        spawner->height = 0.0f;
    }
    void TakeOff() {
        // The walls that came before the run go first, as their gaps are anywhere.
        for (engine::SceneObject* o : spawner->Live()) o->transform.SetPosition({-40.0f, 0.0f, 0.0f});
        MinigamesManager::Instance()->StartGame();
        auto* body = engine.Find("Turtle")->GetComponent<engine::Body>();
        body->SetGravityScale(0.0f);
        body->SetPosition({Tuning::kTurtleX, Tuning::kSpawnerY});
        body->SetVelocity({0.0f, 0.0f});
    }
    // Until every wall one lifetime allows is out, and the first ones have come back for reuse.
    void FillTheSky() { engine.RunFrames(static_cast<int>(60 * (TurtleJet::ObstaclesSpawner::kLifetime + 3.0f)), kFrame); }
    ~Flight() {
        engine::SaveStore::SetCurrent(nullptr);
        engine::Logger::SetEcho(true);
    }
};

double SecondsPerFrame(Flight& f, int frames) {
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) f.engine.Frame(kFrame);
    return std::chrono::duration<double>(Clock::now() - t0).count() / frames;
}

void BM_JetBusiestFrame(benchmark::State& state) {
    Flight f;
    f.TakeOff();
    f.FillTheSky();
    const long long before = benchsupport::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        f.engine.Frame(kFrame);
        ++frames;
    }
    state.counters["walls"] = static_cast<double>(f.spawner->Live().size());
    state.counters["objects"] = static_cast<double>(f.engine.Objects().size());
    state.counters["score"] = MinigamesManager::Instance()->score;
    state.counters["allocs_per_frame"] = static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(frames);
    state.counters["budget_share"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_JetBusiestFrame)->Unit(benchmark::kMicrosecond);

// Both frames in one measurement: a scene timed right after it opens, then flown until the sky is
// full and timed again, many times over so that machine noise hits both alike.
void BM_JetBusiestOverFirst(benchmark::State& state) {
    double first = 0.0, busiest = 0.0;
    for (auto _ : state) {
        Flight f;
        first += SecondsPerFrame(f, 60);
        f.TakeOff();
        f.FillTheSky();
        busiest += SecondsPerFrame(f, 600);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_us"] = first / n * 1e6;
    state.counters["busiest_us"] = busiest / n * 1e6;
    state.counters["ratio"] = busiest / first;
    state.counters["of_60fps_frame"] = busiest / n / kFrame;
}
BENCHMARK(BM_JetBusiestOverFirst)->Unit(benchmark::kMillisecond)->Iterations(10);

// The full sky drawn on the software renderer, against the same draws on a bare SDL_Renderer.
void BM_JetBusiestFrameDrawn(benchmark::State& state) {
    Flight f;
    f.TakeOff();
    f.FillTheSky();
    benchsupport::SoftwareDraw draw(*f.engine.GetSubsystem<engine::RenderSystem>());
    for (auto _ : state) f.engine.Frame(kFrame);
    draw.Report(state);
}
BENCHMARK(BM_JetBusiestFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
