// The tiles' tuning, proven by a player limited as a person is, over ten seeds; and the same
// player without the eye's lag and the aim's error.
#include "Fairness.h"
#include "TilesAutoplayer.h"
#include "TilesFixture.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

struct AutoRun {
    double runSeconds = 0;  // from the start tap to the end panel (or to the cap)
    int score = 0;
    int level = 0;          // reached, counting from 1
    bool over = false;
    int coins = 0;
    double endedAt = 0;     // seconds since the scene opened
    std::vector<std::string> input;
};

struct TilesPlay : TilesFixture {
    AutoRun Play(std::uint32_t seed, HumanLimits::Limits limits, double startAt, double capSeconds) {
        Load(seed);
        InputPlayer input({});
        TilesAutoplayer player(engine, input, limits, seed * 7919u + 1u, startAt);
        double now = kDt;  // the load's own frame
        double started = -1;
        player.Look(now);
        AutoRun r;
        for (long frame = 0; frame < static_cast<long>((startAt + capSeconds + 2.0) / kDt); ++frame) {
            now += kDt;
            player.Act(now);
            input.Advance(now, *systems.input);
            Frame();
            player.Look(now);
            if (started < 0 && Manager().gameStarted) started = now;
            if (Manager().gameOverPanel->ActiveSelf()) {
                r.over = true;
                break;
            }
            if (started >= 0 && now - started >= capSeconds) break;
        }
        r.runSeconds = started < 0 ? 0 : now - started;
        r.endedAt = now;
        r.coins = Manager().money;
        r.score = Game().Score();
        r.level = Game().CurrentLevel() + 1;
        r.input = player.Lines();
        return r;
    }
};

void Report(const char* who, std::uint32_t seed, const AutoRun& r) {
    std::printf("tiles, %s, seed %u: %.1f s%s, score %d, level %d\n", who, seed, r.runSeconds, r.over ? "" : " (still going)",
                r.score, r.level);
}

// One seed a test, so they run side by side: none of a person's runs ends before 10 s.
struct HumanLimited : TilesPlay, ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(HumanLimited, TheRunLastsAtLeastTenSeconds) {
    const AutoRun r = Play(GetParam(), HumanLimits::Human(), 0.5, 300.0);
    Report("human-limited", GetParam(), r);
    EXPECT_GE(r.runSeconds, 10.0);
    EXPECT_GT(r.score, 0);
}
INSTANTIATE_TEST_SUITE_P(Seeds, HumanLimited, ::testing::Range(1u, 11u));

struct Unhampered : TilesPlay, ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(Unhampered, TheRunLastsThreeMinutes) {
    const AutoRun r = Play(GetParam(), HumanLimits::Unhampered(), 0.5, 181.0);
    Report("unhampered", GetParam(), r);
    EXPECT_GE(r.runSeconds, 180.0);
}
INSTANTIATE_TEST_SUITE_P(Seeds, Unhampered, ::testing::Range(1u, 11u));

// The median of the ten, in one place; past 46 s a run's exact length changes neither figure.
TEST_F(TilesPlay, TheMedianPersonLastsAtLeast45Seconds) {
    const std::vector<double> seconds = Fairness::TenSeeds([this](std::uint32_t seed) {
        const AutoRun r = Play(seed, HumanLimits::Human(), 0.5, 46.0);
        Report("human-limited", seed, r);
        return r.runSeconds;
    });
    EXPECT_GE(Fairness::Median(seconds), 45.0);
}

// What the autoplayer did is an input file a player could have written: played through the
// program with the same seed, it gives the same run, coin for coin.
TEST_F(TilesPlay, TheAutoplayersInputFilePlaysTheSameRunThroughTheProgram) {
    const AutoRun r = Play(4, HumanLimits::Human(), 0.5, 300.0);
    ASSERT_TRUE(r.over) << "a run that ends, so that its score is stored";
    // The screenshot script plays this very run: it asks for the file here.
    if (const char* keep = std::getenv("TP_TILES_INPUT")) {
        std::ofstream out(keep);
        for (const std::string& line : r.input) out << line << "\n";
    }
    const testsupport::ProgramRun run = Fairness::PlayThroughProgram(
        TP_TURTLE_PET, "tiles-replay",
        {.input = r.input, .exitAt = r.endedAt + 1.0, .scene = 6, .seed = 4, .seconds = r.endedAt + 2.0});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto save = testsupport::ParseDump(run.out);
    ASSERT_TRUE(save.count("Tiles")) << run.out;
    EXPECT_EQ(save.at("Tiles").AsFloat(), static_cast<float>(r.score));
    ASSERT_TRUE(save.count("money")) << run.out;
    EXPECT_EQ(save.at("money").AsFloat(), static_cast<float>(r.coins));
}

}  // namespace
