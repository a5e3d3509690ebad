// The food catch played by a player held to what a person can do, over ten seeds, and by one
// without the limits; and that player's run replayed through the program from its input file.
#include "FoodCatchAutoplayer.h"
#include "FoodCatchFixture.h"
#include "Fairness.h"
#include "support/ProgramRun.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// The scene as the program loads it, with no input of its own: the player brings it.
struct Scene : FoodCatchFixture {
    void TestBody() override {}
};

struct AutoRun {
    double runSeconds = 0;  // from the first drag to game over (or to the cap)
    float score = 0;
    int coins = 0;
    bool over = false;
    double endedAt = 0;    // seconds since the scene opened
    double waveAt = -1;    // when the first coin wave was announced
    std::vector<std::string> input;
};

AutoRun PlayFoodCatch(std::uint32_t seed, FoodCatchAutoplayer::Limits limits, double startAt, double capSeconds) {
    Scene f;
    f.Load(seed);
    InputPlayer input({});
    FoodCatchAutoplayer player(f.engine, input, limits, seed * 7919u + 1u, startAt);
    AutoRun r;
    const Fairness::Played played = Fairness::PlayFrames(f, input, player, f.now, startAt, capSeconds,
                                                         [&](double now) {
                                                             if (r.waveAt < 0 && f.engine.Find("CoinWaveBanner")) r.waveAt = now;
                                                         });
    r.runSeconds = played.runSeconds;
    r.endedAt = played.endedAt;
    r.over = played.over;
    r.input = player.Lines();
    r.score = f.Manager().score;
    r.coins = f.Manager().money;
    return r;
}

void Report(const char* who, std::uint32_t seed, const AutoRun& r) {
    std::printf("food catch, %s, seed %u: %.1f s%s, score %.0f, %d coins\n", who, seed, r.runSeconds,
                r.over ? "" : " (still going)", static_cast<double>(r.score), r.coins);
}

// One test a seed, so they run side by side: no seed ends a human-limited run before 10 s.
struct HumanLimitedSeed : ::testing::TestWithParam<std::uint32_t> {};

TEST_P(HumanLimitedSeed, LastsAtLeastTenSecondsAndScores) {
    const AutoRun r = PlayFoodCatch(GetParam(), HumanLimits::Human(), 0.5, 200.0);
    Report("human-limited", GetParam(), r);
    EXPECT_GE(r.runSeconds, 10.0);
    EXPECT_GT(r.score, 0.0f);
}
INSTANTIATE_TEST_SUITE_P(TenSeeds, HumanLimitedSeed, ::testing::Range(1u, 11u));

TEST(FoodCatchFairness, AHumanLimitedPlayerLastsAMedianOf45s) {
    // Past 46 s a run's exact length changes the median no more.
    const std::vector<double> seconds = Fairness::TenSeeds([](std::uint32_t seed) {
        const AutoRun r = PlayFoodCatch(seed, HumanLimits::Human(), 0.5, 46.0);
        Report("human-limited", seed, r);
        return r.runSeconds;
    });
    EXPECT_GE(Fairness::Median(seconds), 45.0);
}

// The rules bound a run's length: from score 100 an item drops every frame, a quarter of them
// soap, and no player lasts long there. So the measure of the unhampered player is how far it
// gets: through the whole speed-up, to a drop a frame.
struct UnhamperedSeed : ::testing::TestWithParam<std::uint32_t> {};

TEST_P(UnhamperedSeed, PlaysThroughTheWholeSpeedUp) {
    const AutoRun r = PlayFoodCatch(GetParam(), HumanLimits::Unhampered(), 0.5, 200.0);
    Report("unhampered", GetParam(), r);
    EXPECT_GE(r.score, 100.0f);
}
INSTANTIATE_TEST_SUITE_P(ThreeSeeds, UnhamperedSeed, ::testing::Values(1u, 2u, 3u));

// Moving first at 0.5 s, 3 s or 10 s makes no difference to how the run goes.
TEST(FoodCatchStart, TheFirstDragAtHalfASecondThreeOrTenSecondsStartsTheSameFairRun) {
    for (double startAt : {0.5, 3.0, 10.0}) {
        SCOPED_TRACE(startAt);
        const AutoRun r = PlayFoodCatch(3, HumanLimits::Human(), startAt, 30.0);
        EXPECT_GE(r.runSeconds, 10.0);
        EXPECT_GT(r.score, 5.0f);
    }
}

// What the player did is an input file a person could have written: played through the program
// with the same seed it gives the same run. The file is also what the screenshots are shot from.
TEST(FoodCatchReplay, TheAutoplayersInputFilePlaysTheSameRunThroughTheProgram) {
    const AutoRun r = PlayFoodCatch(3, HumanLimits::Human(), 0.5, 120.0);
    ASSERT_TRUE(r.over) << "a run that ends, so that its score and coins are final";
    namespace fs = std::filesystem;
    const fs::path shots = fs::path(TP_TURTLE_PET).parent_path().parent_path().parent_path();
    {
        std::ofstream file(shots / "foodcatch-autoplayer-input.txt");
        for (const std::string& line : r.input) file << line << "\n";
        std::ofstream(shots / "foodcatch-autoplayer-times.txt")
            << "middle=" << r.endedAt * 0.6 << "\nwave=" << (r.waveAt > 0 ? r.waveAt + 0.3 : r.endedAt / 2)
            << "\nover=" << r.endedAt << "\n";
    }
    const testsupport::ProgramRun run = Fairness::PlayThroughProgram(
        TP_TURTLE_PET, "foodcatch-replay",
        {.input = r.input, .exitAt = r.endedAt + 1.0, .scene = 2, .seed = 3, .seconds = r.endedAt + 2.0});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto save = testsupport::ParseDump(run.out);
    ASSERT_TRUE(save.count("FoodCatch")) << run.out;
    EXPECT_FLOAT_EQ(save.at("FoodCatch").AsFloat(), r.score);
    EXPECT_EQ(save.at("money").AsFloat(), static_cast<float>(r.coins));
}

}  // namespace
