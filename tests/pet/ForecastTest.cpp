// The forecast looks ahead with the very rule the launch applies: the moment it names is the
// first at which the decay takes a need below the mark. And the quiet hours it plans around.
#include "pet/NeedDecay.h"
#include "pet/QuietHours.h"
#include "platform/core/DateTime.h"
#include "support/ScopedZone.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pet::Need;
using pet::NeedDecay;

TEST(ForecastTest, TheNamedMomentIsWhenTheLaunchsDecayFirstTakesTheNeedBelowTheMark) {
    struct Case {
        Need need;
        float value;
        bool sleeping;
    } cases[] = {
        {Need::Hunger, 50, false}, {Need::Health, 100, false}, {Need::Happy, 30, false},
        {Need::Energy, 73.25f, false}, {Need::Hunger, 99.9f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(pet::NeedName(c.need)) + " " + std::to_string(c.value));
        const auto seconds = NeedDecay::SecondsUntilBelow(c.need, c.value, NeedDecay::kLowNeed, c.sleeping);
        ASSERT_TRUE(seconds.has_value());
        const auto i = static_cast<std::size_t>(c.need);
        auto after = [&](double s) {
            pet::NeedValues v{};
            v[i] = c.value;
            return NeedDecay::Apply(v, NeedDecay::Points(static_cast<float>(s)), c.sleeping)[i];
        };
        EXPECT_GE(after(*seconds), NeedDecay::kLowNeed - 1e-4f);
        EXPECT_LT(after(*seconds + 1), NeedDecay::kLowNeed);
    }
    // Already low: now. A sleeping turtle's energy only rises, so it never drops, however low.
    EXPECT_EQ(NeedDecay::SecondsUntilBelow(Need::Health, 29.9f, NeedDecay::kLowNeed, false), 0.0);
    EXPECT_EQ(NeedDecay::SecondsUntilBelow(Need::Energy, 10, NeedDecay::kLowNeed, true), std::nullopt);
    EXPECT_EQ(NeedDecay::SecondsUntilBelow(Need::Energy, 10, NeedDecay::kLowNeed, false), 0.0);
}

TEST(ForecastTest, TheComingQuietHoursInLocalTime) {
    struct Case {
        const char* what;
        const char* zone;
        int start, end;
        const char* nowUtc;
        const char* startLocal;  // of the period returned; the under-way one starts now
        const char* endLocal;
    } cases[] = {
        {"before, across midnight", "UTC", 22 * 60, 8 * 60, "2024-01-01T12:00:00Z", "2024-01-01T22:00:00",
         "2024-01-02T08:00:00"},
        {"under way before midnight", "UTC", 22 * 60, 8 * 60, "2024-01-01T23:00:00Z", "2024-01-01T23:00:00",
         "2024-01-02T08:00:00"},
        {"under way after midnight", "UTC", 22 * 60, 8 * 60, "2024-01-02T03:00:00Z", "2024-01-02T03:00:00",
         "2024-01-02T08:00:00"},
        {"just over", "UTC", 22 * 60, 8 * 60, "2024-01-02T08:00:00Z", "2024-01-02T22:00:00", "2024-01-03T08:00:00"},
        {"within a day, under way", "UTC", 60, 7 * 60, "2024-01-02T03:00:00Z", "2024-01-02T03:00:00",
         "2024-01-02T07:00:00"},
        {"within a day, over for today", "UTC", 60, 7 * 60, "2024-01-02T07:30:00Z", "2024-01-03T01:00:00",
         "2024-01-03T07:00:00"},
        // The spring night is an hour short: 22:00 CET to 08:00 CEST is nine hours.
        {"the spring night in Warsaw", "Europe/Warsaw", 22 * 60, 8 * 60, "2027-03-27T12:00:00Z",
         "2027-03-27T22:00:00", "2027-03-28T08:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScopedZone zone(c.zone);
        const pet::QuietHours quiet{c.start, c.end};
        const auto period = quiet.Next(*engine::DateTime::ParseIso(c.nowUtc));
        EXPECT_EQ(period.start.ToLocal().ToIsoString(), c.startLocal);
        EXPECT_EQ(period.end.ToLocal().ToIsoString(), c.endLocal);
    }
    testsupport::ScopedZone warsaw("Europe/Warsaw");
    const auto spring = pet::QuietHours{}.Next(*engine::DateTime::ParseIso("2027-03-27T12:00:00Z"));
    EXPECT_EQ((spring.end - spring.start).TotalSeconds(), 9 * 3600.0);
}

}  // namespace
