// The wardrobe scene, headless: its frame with the colours open and the hat inventory filled
// against a frame of an empty scene, and one whole rebuild of the colour list (what a purchase
// does) against the same empty frame, each pair measured in the same engine and run. Reported
// as counters; the bare times only frame the ratios.
#include "pet/CatalogueManager.h"
#include "pet/WearData.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/UiSystem.h"
#include "wardrobe/TurtleEditorManager.h"
#include "wardrobe/WardrobeScene.h"

#include "support/HeadlessGame.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace engine;

namespace {

using benchsupport::kFrame;
constexpr int kWardrobe = 1;
constexpr int kEmpty = 2;

struct World : benchsupport::HeadlessGame {
    World() {
        // Every hat owned: the longest inventory the hat tab can show.
        store->SetString("ownedIDs", "0|5|10|15|20|25");
        StartEngine();
        engine->RegisterScene(kWardrobe, "Wardrobe", BuildWardrobeScene);
        engine->RegisterScene(kEmpty, "Empty", [](Engine&) {});
    }

    // The wardrobe with the hat list up and the shell's colours all laid out.
    void OpenWardrobe() {
        engine->LoadScene(kWardrobe);
        engine->RunFrames(70, kFrame);
        UiSystem::ClickByName(*engine, "shell");
        UiSystem::ClickByName(*engine, "Property0");
        engine->RunFrames(16, kFrame);
    }
};

void BM_WardrobeFrameColoursOpenVsEmptyScene(benchmark::State& state) {
    World w;
    constexpr int kFrames = 60;
    double wardrobe = 0, empty = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.engine->LoadScene(kEmpty);
        w.engine->RunFrames(2, kFrame);
        state.ResumeTiming();
        empty += w.FramesSeconds(kFrames);
        state.PauseTiming();
        w.OpenWardrobe();
        state.ResumeTiming();
        wardrobe += w.FramesSeconds(kFrames);
        ++n;
    }
    state.counters["wardrobe_frame_us"] = wardrobe / static_cast<double>(n * kFrames) * 1e6;
    state.counters["empty_frame_us"] = empty / static_cast<double>(n * kFrames) * 1e6;
    state.counters["wardrobe_over_empty"] = wardrobe / empty;
}

// One rebuild and the frame that takes the old swatches away, against one empty-scene frame.
void BM_ColourListRebuildVsEmptyFrame(benchmark::State& state) {
    World w;
    w.engine->LoadScene(kEmpty);
    w.engine->RunFrames(2, kFrame);
    double empty = 0;
    for (int i = 0; i < 200; ++i) empty += w.FramesSeconds(1);
    empty /= 200.0;

    w.OpenWardrobe();
    wardrobe::TurtleEditorManager* editor = wardrobe::TurtleEditorManager::Instance();
    double rebuild = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        editor->StopAllRoutines();
        editor->StartRoutine(editor->OpenColorsPanel(false));
        w.engine->RunFrames(1, kFrame);
        rebuild += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++n;
    }
    state.counters["rebuild_us"] = rebuild / static_cast<double>(n) * 1e6;
    state.counters["empty_frame_us"] = empty * 1e6;
    state.counters["rebuild_over_empty_frame"] = rebuild / static_cast<double>(n) / empty;
}

BENCHMARK(BM_WardrobeFrameColoursOpenVsEmptyScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourListRebuildVsEmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
