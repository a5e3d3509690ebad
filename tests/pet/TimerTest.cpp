#include "PetFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "support/ScopedZone.h"

#include <cstdint>

#include <string>
#include <vector>

using namespace engine;
using pet::Stats;
using pet::Timer;

namespace {

struct BadStampCase {
    const char* name;
    const char* stored;  // nullptr: no "sysString" at all
};

struct BadStampTest : PetFixture, ::testing::WithParamInterface<BadStampCase> {};

TEST_P(BadStampTest, ASavedGameWithoutAReadableStampCountsNoOfflineTime) {
    Saved saved;
    saved.stampLocal = nullptr;
    WriteSave(saved);
    if (GetParam().stored) store->SetString("sysString", GetParam().stored);
    RegisterHome();
    LogCapture log;
    StartHome();
    EXPECT_EQ(Timer::Instance()->difference, "0");
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"No readable sysString in the save: counting 0 offline seconds"});
    EXPECT_EQ(stats().hunger, 60.0f);
    EXPECT_EQ(Stats::money, 500.0f);  // a saved game, not a first play
    engine.RunFrames(5, 0.02);
    EXPECT_EQ(foundation::SaveKeys::DecodeSysString(store->GetString("sysString")), Clock::UtcNow());
}

INSTANTIATE_TEST_SUITE_P(Stamps, BadStampTest,
                         ::testing::Values(BadStampCase{"Absent", nullptr}, BadStampCase{"Empty", ""},
                                           BadStampCase{"NotANumber", "yesterday"},
                                           BadStampCase{"OutOfRange", "123456789012345678901234"}),
                         [](const auto& p) { return std::string(p.param.name); });

DateTime Utc(int y, int mo, int d, int h, int mi) { return DateTime::FromParts(y, mo, d, h, mi, 0, DateTime::Kind::Universal); }

struct SpanCase {
    const char* name;
    const char* zone;
    DateTime stamp;  // the last stamp of the earlier launch
    DateTime now;    // this launch
    const char* oldDate;
    bool wallClockStamp = false;  // stored in the 64-bit form of wall-clock ticks instead
};

// One real hour away is one hour of decay, whatever the clock on the wall did meanwhile.
const SpanCase kSpanCases[] = {
    {"WarsawSpringForward", "Europe/Warsaw", Utc(2027, 3, 28, 0, 30), Utc(2027, 3, 28, 1, 30), "03/28/2027 01:30:00"},
    {"WarsawFallBack", "Europe/Warsaw", Utc(2027, 10, 31, 0, 30), Utc(2027, 10, 31, 1, 30), "10/31/2027 02:30:00"},
    {"NewYorkSpringForward", "America/New_York", Utc(2027, 3, 14, 6, 30), Utc(2027, 3, 14, 7, 30), "03/14/2027 01:30:00"},
    {"NewYorkFallBack", "America/New_York", Utc(2027, 11, 7, 5, 30), Utc(2027, 11, 7, 6, 30), "11/07/2027 01:30:00"},
    {"TokyoWithoutChanges", "Asia/Tokyo", Utc(2027, 3, 28, 0, 30), Utc(2027, 3, 28, 1, 30), "03/28/2027 09:30:00"},
    {"LordHoweHalfHourForward", "Australia/Lord_Howe", Utc(2027, 10, 2, 15, 0), Utc(2027, 10, 2, 16, 0),
     "10/03/2027 01:30:00"},
    {"WallClockStampAcrossWarsawSpring", "Europe/Warsaw", Utc(2027, 3, 28, 0, 30), Utc(2027, 3, 28, 1, 30),
     "03/28/2027 01:30:00", true},
};

void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

struct SpanTest : PetFixture, ::testing::WithParamInterface<SpanCase> {};

TEST_P(SpanTest, OfflineTimeIsTheRealTimeBetweenTheStampAndTheLaunch) {
    const SpanCase& c = GetParam();
    testsupport::ScopedZone zone(c.zone);
    Saved saved;
    saved.stampLocal = nullptr;
    WriteSave(saved);
    const std::string stamp = c.wallClockStamp ? std::to_string(c.stamp.ToLocal().ticks)  // kind bits 00
                                               : foundation::SaveKeys::EncodeSysString(c.stamp);
    store->SetString("sysString", stamp);
    Clock::Set(c.now);
    RegisterHome();
    LogCapture log;
    StartHome();
    EXPECT_EQ(Timer::Instance()->difference, "3600");
    const std::vector<std::string> lines = log.Texts();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string("oldDate: ") + c.oldDate);
    EXPECT_EQ(lines[1], "Difference: 01:00:00");
    EXPECT_FLOAT_EQ(stats().hunger, 48.0f);
    EXPECT_FLOAT_EQ(stats().energy, 48.0f);
    EXPECT_EQ(Timer::Instance()->currentDate, c.now.ToLocal());
    // The next stamp is the instant again, in the form every earlier save used.
    engine.RunFrames(5, 0.02);  // the first stamp, 0.1 s after the start
    EXPECT_EQ(foundation::SaveKeys::DecodeSysString(store->GetString("sysString")), Clock::UtcNow());
    EXPECT_EQ(store->GetString("sysString").front(), '-');
}

INSTANTIATE_TEST_SUITE_P(Zones, SpanTest, ::testing::ValuesIn(kSpanCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A launch whose loading frame is long: the wall time of that frame is part of the one span
// measured at the start, and neither the frames nor the saves that follow decay anything more.
TEST_F(PetFixture, TheLoadingFrameIsPartOfTheOneMeasuredSpan) {
    WriteSave({});  // last stamp 10:00:00
    Clock::Set(Local("2024-01-01T10:49:58"));
    RegisterHome();
    engine.LoadScene(0);
    engine.Frame(2.0);  // loading took two seconds
    EXPECT_EQ(Timer::Instance()->difference, "3000");
    EXPECT_FLOAT_EQ(stats().hunger, 50.0f);
    engine.RunFrames(100, 0.1);  // two 2-second saves and a hundred stamps later
    EXPECT_FLOAT_EQ(stats().hunger, 50.0f);
    EXPECT_FLOAT_EQ(store->GetFloat("hunger"), 50.0f);
    EXPECT_FLOAT_EQ(store->GetFloat("energy"), 50.0f);
    // The last stamp is the clock of a moment ago, so a launch now would find no time away.
    const auto last = foundation::SaveKeys::DecodeSysString(store->GetString("sysString"));
    ASSERT_TRUE(last.has_value());
    EXPECT_LE((Clock::UtcNow() - *last).TotalSeconds(), 0.1);
}

TEST_F(PetFixture, StampsTenTimesASecondAndPausesWithGameTime) {
    WriteSave({.stampLocal = "2024-01-01T10:50:00"});
    RegisterHome();
    StartHome();
    engine.RunFrames(10, 0.1);
    const std::string stamp = store->GetString("sysString");
    EXPECT_EQ(foundation::SaveKeys::DecodeSysString(stamp), Clock::UtcNow());
    Time::SetTimeScale(0.0f);
    engine.RunFrames(10, 0.1);
    EXPECT_EQ(store->GetString("sysString"), stamp);  // the clock moved on, the stamp did not
    Time::SetTimeScale(1.0f);
    engine.RunFrames(2, 0.1);
    EXPECT_NE(store->GetString("sysString"), stamp);
}

TEST_F(PetFixture, AdGraceCountsDownWithPlayAndNeverRises) {
    WriteSave({});
    RegisterHome();
    EXPECT_EQ(Timer::timeToInterestialAd, 120.0f);
    StartHome();
    engine.RunFrames(601, 0.1);  // 60 s after the start
    EXPECT_LT(Timer::timeToInterestialAd, 60.0f);
    EXPECT_GT(Timer::timeToInterestialAd, 59.0f);
    engine.LoadScene(2);
    engine.RunFrames(700, 0.1);
    EXPECT_LE(Timer::timeToInterestialAd, 0.0f);
    const float settled = Timer::timeToInterestialAd;
    EXPECT_NEAR(settled, -0.0987434f, 1e-6f);
    engine.LoadScene(0);
    engine.RunFrames(50, 0.1);
    EXPECT_EQ(Timer::timeToInterestialAd, settled);
}

// A window at rest runs frames a few times a second: the grace still counts the game time that
// went by, not the frames it took.
TEST_F(PetFixture, AdGraceCountsTheTimeThatWentByInLongFramesToo) {
    WriteSave({});
    RegisterHome();
    StartHome();
    engine.RunFrames(100, 0.3);
    EXPECT_NEAR(Timer::timeToInterestialAd, 120.0f - 30.0f, 0.2f);
    const std::string stamp = store->GetString("sysString");
    engine.RunFrames(1, 0.3);
    EXPECT_NE(store->GetString("sysString"), stamp) << "each frame that comes due stamps the clock";
}

TEST_F(PetFixture, TheLaunchTimerOutlivesHomeReloadsAndMeasuresOnce) {
    WriteSave({});
    RegisterHome();
    StartHome();
    Timer* launch = Timer::Instance();
    const DateTime measuredAt = launch->currentDate;
    engine.RunFrames(20, 0.1);
    engine.LoadScene(2);
    engine.Frame(0.1);
    EXPECT_EQ(Timer::Instance(), launch);
    engine.LoadScene(0);
    engine.Frame(0.1);
    EXPECT_EQ(Timer::Instance(), launch);
    EXPECT_EQ(launch->currentDate, measuredAt);
    EXPECT_EQ(engine.FindObjectsOfType<Timer>().size(), 1u);
}

}  // namespace
