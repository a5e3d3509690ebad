// What laying texts out costs: a score that changes every frame is measured again every frame, and
// large text may try several sizes to find the one that fits. Headless: the measure needs no
// window. Each iteration is one new text laid out, at the texts' own size and at large size, in
// a rectangle with room to spare and in one that makes large text search for its size.
#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"
#include "platform/render/TextMeasure.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace engine;

namespace {

void BM_ChangingTextLaidOut(benchmark::State& state) {
    StaticState::ResetAll();
    const float scale = state.range(0) ? Text::kLargeScale : 1.0f;
    const bool tight = state.range(1) != 0;
    Engine engine;
    InstallRuntime(engine);
    SceneObject& canvas = ui::MakeCanvas(engine, "Canvas");
    // Tight: as tall as the text at its own size, so every larger size is tried and refused.
    Text& score = *ui::MakeText(canvas, "Score", {0, 0}, {tight ? 400.0f : 900.0f, tight ? 66.0f : 200.0f}, "0", 56)
                       .GetComponent<Text>();
    Text::SetScale(scale);
    if (!TextMeasure::Available()) state.SkipWithError("no font to measure with");
    long n = 0;
    for (auto _ : state) {
        score.text = "Score: " + std::to_string(n++);
        benchmark::DoNotOptimize(score.LaidOut().fontSize);
    }
    Text::SetScale(1.0f);
}
BENCHMARK(BM_ChangingTextLaidOut)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"large", "tight"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
