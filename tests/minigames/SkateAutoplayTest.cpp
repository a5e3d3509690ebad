// The skate runner played by a player limited as a person is, and by one with no lag and no aim
// error, over ten seeds; and the input file a run leaves behind, replayed through the program.
#include "Fairness.h"
#include "SkateAutoplayer.h"
#include "SkateScene.h"

#include "platform/runtime/BackKey.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

struct AutoRun {
    double runSeconds = 0;  // from Start to game over (or to the cap)
    float score = 0;
    int coins = 0;
    bool over = false;
    double endedAt = 0;  // seconds since the scene opened
    std::vector<std::string> input;
};

// Frame by frame as the program plays an input file: the player's actions for a frame are queued
// before it, what it shows is seen after it.
AutoRun PlaySkate(SkateScene& f, std::uint32_t seed, HumanLimits::Limits limits, double startAt, double capSeconds,
                  bool endWithBack = false) {
    f.Load(seed);
    InputPlayer input({});
    SkateAutoplayer player(f.engine, input, limits, seed * 7919u + 3u, startAt);
    const double dt = 1.0 / 60.0;
    double now = dt;
    double started = -1;
    player.Look(now);
    AutoRun r;
    for (long frame = 0; frame < static_cast<long>((startAt + capSeconds + 2.0) / dt); ++frame) {
        now += dt;
        player.Act(now);
        input.Advance(now, *f.systems.input);
        f.Frame();
        player.Look(now);
        Skate::Manager& m = f.Manager();
        if (started < 0 && m.gameStarted) started = now;
        if (m.Over()) {
            r.over = true;
            break;
        }
        if (started >= 0 && now - started >= capSeconds) {
            if (endWithBack) {
                // The back key ends the run where it stands, as it does in the program.
                player.PressKey(now + dt, "Escape");
                now += dt;
                input.Advance(now, *f.systems.input);
                f.Frame();
                f.Manager().Object().GetComponent<BackKey>()->onBack();
                r.over = f.Manager().Over();
            }
            break;
        }
    }
    r.runSeconds = started < 0 ? 0 : now - started;
    r.endedAt = now;
    r.input = player.Lines();
    r.score = f.Manager().score;
    r.coins = f.Manager().Coins;
    return r;
}

AutoRun Play(std::uint32_t seed, HumanLimits::Limits limits, double capSeconds, const char* who, double startAt = 0.5,
             bool endWithBack = false) {
    SkateScene scene;
    const AutoRun r = PlaySkate(scene, seed, limits, startAt, capSeconds, endWithBack);
    std::printf("skate, %s, seed %u: %.1f s%s, score %.0f, %d coins\n", who, seed, r.runSeconds, r.over ? "" : " (still going)",
                static_cast<double>(r.score), r.coins);
    return r;
}

struct EverySeed : ::testing::TestWithParam<std::uint32_t> {};

TEST_P(EverySeed, APlayerLimitedAsAPersonRidesAtLeast10s) {
    EXPECT_GE(Play(GetParam(), HumanLimits::Human(), 30.0, "human-limited").runSeconds, 10.0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EverySeed, ::testing::Range(1u, 11u));

TEST(SkateFairness, APlayerLimitedAsAPersonRidesAMedianOf45s) {
    // Past 46 s a run's exact length changes neither figure.
    const std::vector<double> seconds =
        Fairness::TenSeeds([](std::uint32_t seed) { return Play(seed, HumanLimits::Human(), 46.0, "human-limited").runSeconds; });
    EXPECT_GE(Fairness::Median(seconds), 45.0);
}

// Every seed on its own, so the ten three-minute rides run side by side; each lasting the three
// minutes is more than a median of three minutes asks.
struct UnhamperedSeed : ::testing::TestWithParam<std::uint32_t> {};

TEST_P(UnhamperedSeed, AnUnhamperedPlayerRidesThreeMinutes) {
    EXPECT_GE(Play(GetParam(), HumanLimits::Unhampered(), 181.0, "unhampered").runSeconds, 180.0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, UnhamperedSeed, ::testing::Range(1u, 11u));

// The world holds still until Start: a player who starts at 0.5 s, 3 s or 10 s meets the same
// tiles at the same moments of the run, and rides as long.
TEST(SkateStart, StartingAtHalfASecondThreeOrTenSecondsGivesTheSameFairRun) {
    std::vector<AutoRun> runs;
    for (double startAt : {0.5, 3.0, 10.0}) runs.push_back(Play(2, HumanLimits::Human(), 30.0, "late start", startAt));
    for (const AutoRun& r : runs) {
        EXPECT_GE(r.runSeconds, 10.0);
        EXPECT_EQ(r.score, runs.front().score) << "as many tiles passed in the same time";
    }
}

// What the autoplayer did is an input file a player could have written: played through the
// program with the same seed, twice, it gives the same run, coin for coin.
TEST(SkateReplay, TheAutoplayersInputFilePlaysTheSameRunThroughTheProgramTwice) {
    const AutoRun r = Play(3, HumanLimits::Human(), 40.0, "replayed", 0.5, true);
    ASSERT_TRUE(r.over) << "a run that ends, so that its coins are final";
    std::vector<std::map<std::string, testsupport::SavedValue>> saves;
    for (int i = 0; i < 2; ++i) {
        const testsupport::ProgramRun run = Fairness::PlayThroughProgram(TP_TURTLE_PET, "skate-replay",
                                                                         {.input = r.input,
                                                                          .exitAt = r.endedAt + 0.5,
                                                                          .scene = 4,
                                                                          .seed = 3,
                                                                          .seconds = r.endedAt + 1.0,
                                                                          .extraArgs = "--now 2025-03-01T10:00:00"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("to click"), std::string::npos) << run.err;
        saves.push_back(testsupport::ParseDump(run.out));
    }
    ASSERT_TRUE(saves[0].count("money"));
    EXPECT_EQ(saves[0].at("money").AsFloat(), static_cast<float>(r.coins));
    if (r.score > 0) {
        ASSERT_TRUE(saves[0].count("Skate"));
        EXPECT_EQ(saves[0].at("Skate").AsFloat(), r.score);
    }
    EXPECT_EQ(saves[0], saves[1]);
}

}  // namespace
