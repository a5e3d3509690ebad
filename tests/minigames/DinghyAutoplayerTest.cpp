// The hop's tuning, proven by a player held to what a person can do, over ten seeds, and its
// runs replayed through the program from the input files it writes.
#include "DinghyAutoplayer.h"
#include "DinghyFixture.h"
#include "Fairness.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// A run played by the autoplayer frame by frame, as the program plays an input file: the
// player's actions for a frame are queued before it, what the frame shows is seen after it.
struct AutoRun {
    double runSeconds = 0;  // from the first tap to game over (or to the cap)
    int hops = 0;
    int coins = 0;
    bool over = false;
    bool fell = false;  // into the water, rather than the bar running dry
    int tooSoon = 0;    // taps that found the turtle still up
    double endedAt = 0;  // seconds since the scene opened
    std::vector<std::string> input;
};

struct DinghyScene : DinghyFixture {
    void TestBody() override {}
};

AutoRun PlayDinghy(std::uint32_t seed, DinghyAutoplayer::Limits limits, double startAt, double capSeconds) {
    DinghyScene f;
    f.Load(seed);
    InputPlayer input({});
    DinghyAutoplayer player(f.engine, input, limits, seed * 7919u + 1u, startAt);
    AutoRun r;
    // The load was the scene's first frame.
    const Fairness::Played played = Fairness::PlayFrames(f, input, player, 1.0 / 60.0, startAt, capSeconds);
    r.runSeconds = played.runSeconds;
    r.endedAt = played.endedAt;
    r.over = played.over;
    r.input = player.Lines();
    r.hops = f.Game().points;
    r.coins = f.Manager().money;
    r.fell = f.Feedback().Count(DinghyFeedback::kSplash) > 0;
    r.tooSoon = f.Feedback().Count(DinghyFeedback::kTooSoon);
    return r;
}

AutoRun Report(const char* who, std::uint32_t seed, const AutoRun& r) {
    std::printf("dinghy, %s, seed %u: %.1f s%s, %d hops, %d coins, %d taps too soon\n", who, seed, r.runSeconds,
                r.over ? (r.fell ? ", fell in" : ", out of time") : " (still going)", r.hops, r.coins, r.tooSoon);
    return r;
}

// Two reaction speeds: a careful player who acts on what they saw 0.3 s ago, and the standard
// human-limited player's 0.2 s. The quicker one keeps a quicker beat, about 3.5 hops a second to
// the careful one's 2.6.
struct Reaction {
    const char* who;
    double lag;
    DinghyAutoplayer::Limits Limits() const {
        DinghyAutoplayer::Limits l = HumanLimits::Human();
        l.lag = lag;
        return l;
    }
};
constexpr Reaction kCareful{"careful", 0.3};
constexpr Reaction kQuicker{"human-limited", 0.2};

// One test per seed, so that they run side by side.
struct DinghySeed : ::testing::TestWithParam<std::uint32_t> {};

TEST_P(DinghySeed, APlayerLimitedAsAPersonIsLastsTenSecondsAtLeast) {
    for (const Reaction& p : {kCareful, kQuicker}) {
        SCOPED_TRACE(p.who);
        const AutoRun r = Report(p.who, GetParam(), PlayDinghy(GetParam(), p.Limits(), 0.5, 300.0));
        EXPECT_GE(r.runSeconds, 10.0);
        EXPECT_GE(r.hops, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(TenSeeds, DinghySeed, ::testing::Range(1u, 11u));

// The careful player's median run is a fair one, and quicker reactions buy a longer run.
TEST(DinghyFairness, TheCarefulMedianRunLastsFortyFiveSecondsAndAQuickerPlayersLonger) {
    auto median = [](const Reaction& p) {
        return Fairness::Median(Fairness::TenSeeds(
            [&](std::uint32_t seed) { return Report(p.who, seed, PlayDinghy(seed, p.Limits(), 0.5, 400.0)).runSeconds; }));
    };
    const double careful = median(kCareful);
    const double quicker = median(kQuicker);
    EXPECT_GE(careful, 45.0);
    EXPECT_GT(quicker, careful + 30.0);
}

TEST(DinghyFairness, TheMedianRunOfAnUnhamperedPlayerLastsThreeMinutes) {
    const std::vector<double> seconds = Fairness::TenSeeds([](std::uint32_t seed) {
        return Report("unhampered", seed, PlayDinghy(seed, HumanLimits::Unhampered(), 0.5, 181.0)).runSeconds;
    });
    EXPECT_GE(Fairness::Median(seconds), 180.0);
}

// A player who never chooses wrong and hops at a steady pace, by the arrow keys: on the beat
// when the turtle stands, or at the first frame after it that it does. It is no person (it reads
// the row off screen too); it shows what pace alone buys.
AutoRun PlaySteady(std::uint32_t seed, double hopsPerSecond, double capSeconds) {
    DinghyScene f;
    f.Load(seed);
    f.Start();
    const double frame = 1.0 / 60.0;
    AutoRun r;
    double due = 0;
    while (r.runSeconds < capSeconds && !f.Manager().gameOverPanel->ActiveSelf()) {
        if (r.runSeconds + 1e-9 >= due) {
            const int hops = f.Game().points;
            f.Press(f.HasDinghyAt(-6.0f + 1.1f) ? Key::Left : Key::Right);
            if (f.Game().points > hops) due = r.runSeconds + 1.0 / hopsPerSecond;
        } else {
            f.Frame();
        }
        r.runSeconds += frame;
    }
    r.over = f.Manager().gameOverPanel->ActiveSelf();
    r.hops = f.Game().points;
    r.coins = f.Manager().money;
    r.fell = f.Feedback().Count(DinghyFeedback::kSplash) > 0;
    return r;
}

// No pace outruns the bar for ever: a flawless player tapping 4.4 times a second (the turtle
// lands too late for more than about 4.3 hops) runs dry within five minutes, later than one
// hopping three times a second.
TEST(DinghyFairness, AFlawlessFastRunEndsWithinFiveMinutesAfterASlowerOne) {
    auto median = [](double pace) {
        return Fairness::Median(Fairness::TenSeeds([pace](std::uint32_t seed) {
            char who[32];
            std::snprintf(who, sizeof who, "flawless at %.1f a second", pace);
            const AutoRun r = Report(who, seed, PlaySteady(seed, pace, 300.0));
            EXPECT_TRUE(r.over && !r.fell) << who << ", seed " << seed;
            return r.runSeconds;
        }));
    };
    const double slow = median(3.0);
    const double fast = median(4.4);
    EXPECT_GT(fast, slow + 30.0);
}

// Looking around before the first tap costs nothing: the bar waits, and a player who starts
// late plays as well as one who started at once.
TEST(DinghyStart, TheFirstTapAtHalfASecondThreeOrTenSecondsStartsTheSameFairRun) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        std::vector<int> hops;
        for (double startAt : {0.5, 3.0, 10.0}) hops.push_back(PlayDinghy(seed, HumanLimits::Human(), startAt, 20.0).hops);
        SCOPED_TRACE(seed);
        EXPECT_EQ(hops[1], hops[0]);
        EXPECT_EQ(hops[2], hops[0]);
    }
}

// What the autoplayer did is an input file a player could have written: played through the
// program with the same seed, it gives the same run, hop for hop and coin for coin.
TEST(DinghyReplay, TheAutoplayersInputFilePlaysTheSameRunThroughTheProgram) {
    const AutoRun r = PlayDinghy(4, HumanLimits::Human(), 0.5, 300.0);
    ASSERT_TRUE(r.over) << "a run that ends, so that its coins are final";
    ASSERT_GT(r.input.size(), 10u);
    const testsupport::ProgramRun run = Fairness::PlayThroughProgram(
        TP_TURTLE_PET, "dinghy-replay",
        {.input = r.input, .exitAt = r.endedAt + 1.0, .scene = 5, .seed = 4, .seconds = r.endedAt + 2.0});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto save = testsupport::ParseDump(run.out);
    ASSERT_TRUE(save.count("Dinghy")) << run.out;
    EXPECT_EQ(save.at("Dinghy").AsFloat(), static_cast<float>(r.hops));
    ASSERT_TRUE(save.count("money")) << run.out;
    EXPECT_EQ(save.at("money").AsFloat(), static_cast<float>(r.coins));
}

}  // namespace
