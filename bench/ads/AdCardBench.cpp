// The home scene's frame with a rewarded ad's card over it against the same scene without, in
// the same engine and run: the card must not cost the game its 60 frames a second. The game time
// that passes under the card is reported too; it stays 0.
#include "ads/HouseAds.h"
#include "foundation/SceneAds.h"
#include "home/HomeContent.h"
#include "home/HomeScene.h"
#include "platform/core/Time.h"
#include "platform/services/HouseAdService.h"

#include "support/HeadlessGame.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace engine;

namespace {

using benchsupport::kFrame;

struct World : benchsupport::HeadlessGame {
    std::shared_ptr<HouseAdService> ads;
    World() {
        HouseAdSettings quick;
        quick.latencySeconds = 0.0;
        ads = std::make_shared<HouseAdService>(quick);
        ads::InstallHouseAds(ads);
        InstallHomeContent();
        StartEngine();
        engine->RegisterScene(0, "Home", BuildHomeScene);
        engine->LoadScene(0);
        engine->RunFrames(5, kFrame);
    }
    ~World() {
        engine.reset();
        ads::InstallHouseAds(nullptr);
        SetHomeContentBuilder(nullptr);
    }
    void ShowCard() {
        for (int i = 0; i < 10 && !foundation::SceneAds::Instance()->RewardedReady(); ++i) engine->Frame(kFrame);
        foundation::SceneAds::Instance()->ShowRewardedAdd();
        engine->Frame(kFrame);
    }
};

void BM_HomeFrameWithAdCardVsWithout(benchmark::State& state) {
    World w;
    // Shorter than the countdown, so the card stays up for every timed frame.
    constexpr int kFrames = 120;
    double card = 0, plain = 0, gameTime = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        plain += w.FramesSeconds(kFrames);
        state.PauseTiming();
        w.ShowCard();
        const float before = Time::GameTime();
        state.ResumeTiming();
        card += w.FramesSeconds(kFrames);
        state.PauseTiming();
        gameTime += Time::GameTime() - before;
        w.ads->CloseShown();
        w.engine->RunFrames(3, kFrame);
        state.ResumeTiming();
        ++n;
    }
    state.counters["card_frame_us"] = card / static_cast<double>(n * kFrames) * 1e6;
    state.counters["home_frame_us"] = plain / static_cast<double>(n * kFrames) * 1e6;
    state.counters["card_over_home"] = card / plain;
    state.counters["frame_budget_us"] = kFrame * 1e6;
    state.counters["game_seconds_under_card"] = gameTime;
}

BENCHMARK(BM_HomeFrameWithAdCardVsWithout)->Unit(benchmark::kMillisecond);

}  // namespace
