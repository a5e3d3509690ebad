// The hop scene's frames: the first ones of a run against those deep into a long one, which
// should cost the same: the bonuses the turtle passed by go once they leave the screen, as the
// dinghies do, instead of floating on off screen with every hop moving them too.
// A hop cycle is the hop's frame and the three after it, which carry the row's jump.
#include "minigames/dinghy/DinghyScene.h"
#include "minigames/dinghy/GameManager.h"
#include "minigames/dinghy/TimeBonus.h"
#include "minigames/dinghy/UI_Timer_Manager.h"
#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Random.h"
#include "platform/physics/Body.h"
#include "support/HeadlessGame.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include "platform/render/RenderSystem.h"
#include "support/AllocationCounter.h"
#include "support/SoftwareDraw.h"

namespace {

using benchsupport::kFrame;
using Clock = std::chrono::steady_clock;

// A run `hops` hops long. The turtle is held where it stands and the bar kept full, so the run
// goes on as long as the benchmark needs; hops alternate one and two places, which leaves the
// bonuses of every skipped place behind.
struct LongRun {
    benchsupport::HeadlessGame game;
    GameManager* manager = nullptr;
    int hops = 0;

    explicit LongRun(int hopsWanted) {
        game.StartEngine();
        game.engine->RegisterScene(5, "Dinghy", BuildDinghyScene);
        engine::Random::Seed(5);
        game.LoadSeconds(5);
        game.engine->RunFrames(30, kFrame);
        manager = game.engine->FindObjectOfType<GameManager>();
        game.engine->Find("Turtle")->GetComponent<engine::Body>()->SetConstraints(engine::kFreezeAll);
        MinigamesManager::Instance()->gameStarted = true;
        while (hops < hopsWanted) Cycle();
    }
    void Cycle() {
        if (hops % 2 == 0) manager->OnePointJump();
        else manager->DoubleJump();
        ++hops;
        game.engine->RunFrames(4, kFrame);
        game.engine->FindObjectOfType<UI_Timer_Manager>()->currentValue = 1.0f;
    }
    std::size_t Bonuses() const { return game.engine->FindObjectsOfType<TimeBonus>().size(); }
};

void BM_DinghyHopCycle(benchmark::State& state) {
    LongRun run(static_cast<int>(state.range(0)));
    for (auto _ : state) run.Cycle();
    state.counters["bonuses"] = static_cast<double>(run.Bonuses());
    state.counters["objects"] = static_cast<double>(run.game.engine->Objects().size());
    state.counters["frame_us"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 4.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DinghyHopCycle)->Arg(0)->Arg(300)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// A frame between hops: the bar drains, the waves roll, the spawner has nothing to add.
void BM_DinghyQuietFrame(benchmark::State& state) {
    LongRun run(static_cast<int>(state.range(0)));
    run.game.engine->RunFrames(30, kFrame);
    const long long before = benchsupport::Allocations();
    for (auto _ : state) run.game.engine->Frame(kFrame);
    state.counters["allocations_per_frame"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DinghyQuietFrame)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Hop cycles drawn on the software renderer, against the same draws on a bare SDL_Renderer.
void BM_DinghyBusiestFrameDrawn(benchmark::State& state) {
    LongRun run(300);
    benchsupport::SoftwareDraw draw(*run.game.engine->GetSubsystem<engine::RenderSystem>());
    for (auto _ : state) run.Cycle();
    draw.Report(state);
}
BENCHMARK(BM_DinghyBusiestFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(75);

// Both ends in one measurement, many times over so machine noise hits both alike: the average
// frame of hop cycles at the start of a run, then after four thousand hops (the target: at most
// 1.2 times the first).
void BM_DinghyBusiestOverFirst(benchmark::State& state) {
    double first = 0.0, busiest = 0.0, worst = 0.0, bonuses = 0.0, objects = 0.0;
    for (auto _ : state) {
        LongRun run(0);
        auto t0 = Clock::now();
        for (int i = 0; i < 20; ++i) run.Cycle();
        first += std::chrono::duration<double>(Clock::now() - t0).count() / 80.0;
        while (run.hops < 4000) run.Cycle();
        t0 = Clock::now();
        for (int i = 0; i < 20; ++i) run.Cycle();
        busiest += std::chrono::duration<double>(Clock::now() - t0).count() / 80.0;
        // The single heaviest frame: the one where every body of the row and its bonuses jumps.
        run.manager->OnePointJump();
        for (int f = 0; f < 4; ++f) {
            t0 = Clock::now();
            run.game.engine->Frame(kFrame);
            worst = std::max(worst, std::chrono::duration<double>(Clock::now() - t0).count());
        }
        bonuses = static_cast<double>(run.Bonuses());
        objects = static_cast<double>(run.game.engine->Objects().size());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_us"] = first / n * 1e6;
    state.counters["busiest_us"] = busiest / n * 1e6;
    state.counters["heaviest_frame_us"] = worst * 1e6;
    state.counters["ratio"] = busiest / first;
    state.counters["bonuses_at_end"] = bonuses;
    state.counters["objects_at_end"] = objects;
    state.counters["of_60fps_budget"] = busiest / n / (1.0 / 60.0);
}
BENCHMARK(BM_DinghyBusiestOverFirst)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
