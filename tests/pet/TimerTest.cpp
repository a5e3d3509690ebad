#include "PetFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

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
    EXPECT_EQ(foundation::SaveKeys::DecodeSysString(store->GetString("sysString")), Clock::Now());
}

INSTANTIATE_TEST_SUITE_P(Stamps, BadStampTest,
                         ::testing::Values(BadStampCase{"Absent", nullptr}, BadStampCase{"Empty", ""},
                                           BadStampCase{"NotANumber", "yesterday"},
                                           BadStampCase{"OutOfRange", "123456789012345678901234"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PetFixture, StampsTenTimesASecondAndPausesWithGameTime) {
    WriteSave({.stampLocal = "2024-01-01T10:50:00"});
    RegisterHome();
    StartHome();
    engine.RunFrames(10, 0.1);
    const std::string stamp = store->GetString("sysString");
    EXPECT_EQ(foundation::SaveKeys::DecodeSysString(stamp), Clock::Now());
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
