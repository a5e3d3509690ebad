// How long the home scene takes from its load to its first finished frame, headless, against
// loading an empty scene in the same engine: the ratio is what the pet's core and its heads-up
// display add to a scene change. Reported as counters; the bare times only frame them.
#include "home/HomeScene.h"
#include "pet/CatalogueManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kHome = 0;
constexpr int kEmpty = 1;

struct World {
    std::unique_ptr<SaveStore> store = SaveStore::InMemory();
    NullRenderer renderer;
    std::unique_ptr<Engine> engine;

    World() {
        StaticState::ResetAll();
        Logger::SetEcho(false);  // the decay line on every load would swamp the report
        SaveStore::SetCurrent(store.get());
        Clock::Set(*DateTime::ParseIso("2024-01-01T10:00:00"));
        Resources::SetRoot(TP_ASSETS_DIR);
        if (!pet::CatalogueManager::Shared()) pet::CatalogueManager::LoadShared(TP_ASSETS_DIR);
        engine = std::make_unique<Engine>();
        InstallRuntime(*engine, &renderer);
        engine->RegisterScene(kHome, "Home", BuildHomeScene);
        engine->RegisterScene(kEmpty, "Empty", [](Engine&) {});
        // The launch: first play, the Timer that outlives every later load.
        engine->LoadScene(kHome);
        engine->RunFrames(3, kFrame);
    }
    ~World() {
        engine.reset();
        SaveStore::SetCurrent(nullptr);
        Logger::SetEcho(true);
        StaticState::ResetAll();
    }

    // Scene load to the end of the first frame that shows it.
    double LoadSeconds(int index) {
        const auto start = std::chrono::steady_clock::now();
        engine->LoadScene(index);
        engine->Frame(kFrame);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

// Both timed loads start from the empty scene, so neither pays for taking the home scene down;
// they alternate so both see the same caches and the same heap.
void Measure(benchmark::State& state, bool coldSprites) {
    World w;
    double home = 0, empty = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.LoadSeconds(kEmpty);
        state.ResumeTiming();
        empty += w.LoadSeconds(kEmpty);
        if (coldSprites) Resources::Clear();
        home += w.LoadSeconds(kHome);
        ++n;
    }
    state.counters["home_us"] = home / static_cast<double>(n) * 1e6;
    state.counters["empty_us"] = empty / static_cast<double>(n) * 1e6;
    state.counters["home_over_empty"] = home / empty;
}

void BM_HomeStartVsEmptyScene(benchmark::State& state) { Measure(state, false); }
// The same with the sprite cache dropped before each home load: every picture's file is read.
void BM_HomeStartColdSpritesVsEmptyScene(benchmark::State& state) { Measure(state, true); }

// Reading and checking the whole catalogue, which the program does once before the first scene.
void BM_CatalogueLoadAndCheck(benchmark::State& state) {
    for (auto _ : state) {
        auto loaded = pet::CatalogueManager::LoadFile(std::string(TP_ASSETS_DIR) + "/catalogue.json", TP_ASSETS_DIR);
        benchmark::DoNotOptimize(loaded.catalogue);
    }
}

BENCHMARK(BM_HomeStartVsEmptyScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HomeStartColdSpritesVsEmptyScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CatalogueLoadAndCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
