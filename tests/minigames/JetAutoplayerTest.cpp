// The jet is tuned for people: a player who sees late, aims with a shaking finger and taps at
// most 8 times a second flies most runs for well over the median target, none ends in the first
// seconds, and one without those limits keeps flying for minutes.
#include "Fairness.h"
#include "JetFixture.h"

#include <cstdio>
#include <vector>

namespace {

struct HumanLimited : JetFixture, ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(HumanLimited, NoRunEndsInTheFirstTenSeconds) {
    const JetFlight r = FlyJet(*this, static_cast<std::uint32_t>(GetParam()), HumanLimits::Human(), 300.0);
    std::printf("jet human-limited, seed %llu: %.1f s, score %.0f%s\n", static_cast<unsigned long long>(GetParam()), r.seconds,
                r.score, r.crashed ? "" : " (still flying at the cap)");
    EXPECT_GE(r.seconds, 10.0);
    EXPECT_EQ(r.coins, static_cast<int>(r.score) * 3);
}
INSTANTIATE_TEST_SUITE_P(Seeds, HumanLimited, ::testing::Range<std::uint64_t>(1, 11));

TEST_F(JetFixture, HumanLimitedRunsLastFortyFiveSecondsAtTheMedian) {
    const std::vector<double> lengths = Fairness::TenSeeds([this](std::uint32_t seed) {
        const JetFlight r = FlyJet(*this, seed, HumanLimits::Human(), 120.0);
        std::printf("jet human-limited, seed %u: %.1f s, score %.0f%s\n", seed, r.seconds, r.score,
                    r.crashed ? "" : " (still flying at the cap)");
        return r.seconds;
    });
    EXPECT_GE(Fairness::Median(lengths), 45.0);
}

struct Unhampered : JetFixture, ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(Unhampered, FliesThreeMinutes) {
    const JetFlight r = FlyJet(*this, static_cast<std::uint32_t>(GetParam()), HumanLimits::Unhampered(), 180.0);
    std::printf("jet unhampered, seed %llu: %.1f s, score %.0f\n", static_cast<unsigned long long>(GetParam()), r.seconds, r.score);
    EXPECT_FALSE(r.crashed);
    EXPECT_GE(r.seconds, 180.0);
}
INSTANTIATE_TEST_SUITE_P(Seeds, Unhampered, ::testing::Values(1u, 2u, 3u));

}  // namespace
