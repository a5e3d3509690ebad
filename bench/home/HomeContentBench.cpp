// The whole home scene, headless: its frame with the menu open on the longest category list
// against a frame of an empty scene, and its load to the first frame against an empty scene's
// load, each pair measured in the same engine and run. Reported as counters; the bare times
// only frame the ratios.
#include "home/HomeContent.h"
#include "home/HomeScene.h"
#include "home/UISpawner.h"
#include "pet/CatalogueManager.h"
#include "pet/ItemDefinition.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"

#include "support/HeadlessGame.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

using namespace engine;

namespace {

using benchsupport::kFrame;
constexpr int kHome = 0;
constexpr int kEmpty = 1;

struct World : benchsupport::HeadlessGame {
    World() {
        InstallHomeContent();
        StartEngine();
        engine->RegisterScene(kHome, "Home", BuildHomeScene);
        engine->RegisterScene(kEmpty, "Empty", [](Engine&) {});
        engine->LoadScene(kHome);
        engine->RunFrames(3, kFrame);
    }
    ~World() {
        engine.reset();
        SetHomeContentBuilder(nullptr);
    }
};

// The category with the most items: the longest list the menu can show.
std::string LongestCategory() {
    const pet::CatalogueManager* catalogue = pet::CatalogueManager::Shared();
    std::string best = "fruit";
    std::size_t most = 0;
    for (const char* name : pet::kItemCategoryNames)
        if (catalogue && catalogue->GetArray(name).size() > most) {
            most = catalogue->GetArray(name).size();
            best = name;
        }
    return best;
}

void BM_HomeFrameMenuOpenVsEmptyScene(benchmark::State& state) {
    World w;
    constexpr int kFrames = 60;
    double home = 0, empty = 0;
    std::int64_t n = 0;
    const std::string category = LongestCategory();
    for (auto _ : state) {
        state.PauseTiming();
        w.LoadSeconds(kEmpty);
        w.engine->RunFrames(2, kFrame);
        state.ResumeTiming();
        empty += w.FramesSeconds(kFrames);
        state.PauseTiming();
        w.LoadSeconds(kHome);
        home::UISpawner* menu = home::UISpawner::Instance();
        menu->OpenPanelListener();
        menu->StartCategoryList(category, true);
        w.engine->RunFrames(5, kFrame);
        state.ResumeTiming();
        home += w.FramesSeconds(kFrames);
        ++n;
    }
    state.counters["list_buttons"] =
        static_cast<double>(home::UISpawner::Instance() ? home::UISpawner::Instance()->scrollRectTransform->ChildCount() : 0);
    state.counters["home_frame_us"] = home / static_cast<double>(n * kFrames) * 1e6;
    state.counters["empty_frame_us"] = empty / static_cast<double>(n * kFrames) * 1e6;
    state.counters["home_over_empty"] = home / empty;
}

// Both timed loads start from the empty scene, so neither pays for taking the home scene down;
// they alternate so both see the same caches and the same heap.
void MeasureLoad(benchmark::State& state, bool coldSprites) {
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

void BM_HomeLoadVsEmptyScene(benchmark::State& state) { MeasureLoad(state, false); }
// The same with the sprite cache dropped before each home load: every picture's file is read.
void BM_HomeLoadColdSpritesVsEmptyScene(benchmark::State& state) { MeasureLoad(state, true); }

// Reading and checking the whole catalogue, which the program does once before the first scene.
void BM_CatalogueLoadAndCheck(benchmark::State& state) {
    for (auto _ : state) {
        auto loaded = pet::CatalogueManager::LoadFile(std::string(TP_ASSETS_DIR) + "/catalogue.json", TP_ASSETS_DIR);
        benchmark::DoNotOptimize(loaded.catalogue);
    }
}

BENCHMARK(BM_HomeFrameMenuOpenVsEmptyScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeLoadVsEmptyScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HomeLoadColdSpritesVsEmptyScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CatalogueLoadAndCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
