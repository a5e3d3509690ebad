/*
 * Pins down small helpers that game code leans on: captured log lines, seeded random numbers,
 * number and date texts, the settable clock and the queue for work from other threads. The tests
 * compare results with fixed texts and numbers, so a change in rounding, padding or parsing shows
 * at once. Log echo, random seed, time zone and clock are shared by the whole process; the tests
 * seed before they draw and put echo, zone and clock back.
 */
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <thread>

using namespace engine;

namespace {

TEST(LogTest, CapturesLinesExactlyAndInOrder) {
    Logger::SetEcho(false);
    LogCapture capture;
    Log("ełoł");
    LogWarning("Trying to create a second instance of Project.GameManager");
    Log(" to twoj email bez spacji");
    LogError("jest czu nie ");
    Logger::SetEcho(true);
    EXPECT_EQ(capture.Lines(), (std::vector<LogLine>{{LogLevel::Message, "ełoł"},
                                                     {LogLevel::Warning, "Trying to create a second instance of Project.GameManager"},
                                                     {LogLevel::Message, " to twoj email bez spacji"},
                                                     {LogLevel::Error, "jest czu nie "}}));
}

TEST(LogTest, OtherThreadsMayLog) {
    Logger::SetEcho(false);
    LogCapture capture;
    std::thread t([] { Log("from a worker"); });
    t.join();
    Logger::SetEcho(true);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"from a worker"});
}

TEST(RandomTest, IntegerRangesExcludeTheUpperBoundAndRepeatWithTheSeed) {
    Random::Seed(42);
    std::set<int> seen;
    std::vector<int> first;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(2, 10);
        seen.insert(v);
        if (i < 20) first.push_back(v);
    }
    // 2000 draws over eight values make a missing one practically impossible, and the fixed seed
    // repeats the same draws on each run. 10 must be absent, as the upper bound is left out; the
    // empty range 5 to 5 below gives back its lower bound.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    Random::Seed(42);
    for (int v : first) EXPECT_EQ(Random::Range(2, 10), v);
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(RandomTest, FloatRangesIncludeBothBounds) {
    Random::Seed(1);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Of 200000 even draws about 20 fall in the lowest ten-thousandth and about 20 in the highest,
    // so a generator that stops short of either end fails. Exactly 1 is allowed, unlike the upper
    // bound of the integer ranges.
    EXPECT_LT(lo, 0.0001f);
    EXPECT_GT(hi, 0.9999f);
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::Range(-2.5f, 2.5f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 2.5f);
    }
}

TEST(NumberFormatTest, TextsOfTheGame) {
    struct Case {
        std::string got, want;
    };
    // Halves round away from zero (2.5 gives 3, -1.5 gives -2), and a value that rounds to zero
    // loses its sign (-0.4 gives 0). TwoDigits rounds and pads but does not cut, so 150 stays 150.
    // Float goes over to an exponent for a large value, as in 1E+20.
    const Case cases[] = {
        {NumberFormat::Fixed(12.34f, 1), "12.3"},   {NumberFormat::Fixed(2.5, 0), "3"},
        {NumberFormat::Fixed(99.6f, 0), "100"},     {NumberFormat::Fixed(-0.4, 0), "0"},
        {NumberFormat::Fixed(-1.5, 0), "-2"},       {NumberFormat::Fixed(0.05, 1), "0.1"},
        {NumberFormat::TwoDigits(7), "07"},         {NumberFormat::TwoDigits(12.6), "13"},
        {NumberFormat::TwoDigits(150), "150"},      {NumberFormat::TwoDigits(0), "00"},
        {NumberFormat::Float(100.0f), "100"},       {NumberFormat::Float(1234.5f), "1234.5"},
        {NumberFormat::Float(1.0000001f), "1.0000001"}, {NumberFormat::Float(-0.0049991f), "-0.0049991"},
        {NumberFormat::Float(0.1f), "0.1"},         {NumberFormat::Float(1e20f), "1E+20"},
        {NumberFormat::Double(3000.0), "3000"},     {NumberFormat::Double(-600.5), "-600.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(NumberFormatTest, DefaultTextsReadBackAsTheSameValue) {
    // Among these are a value right next to 1 and one near the largest float. The comparison is
    // exact, so a text with one digit too few fails.
    for (float f : {0.1f, 1.0f / 3.0f, 1.0000001f, 123456.78f, -0.0049991f, 3.4e38f}) {
        const auto back = NumberFormat::ParseFloat(NumberFormat::Float(f));
        ASSERT_TRUE(back.has_value()) << f;
        EXPECT_EQ(*back, f);
    }
    EXPECT_FALSE(NumberFormat::ParseFloat("12abc").has_value());
    EXPECT_FALSE(NumberFormat::ParseFloat("").has_value());
}

// Runs the body with TZ set to a zone, restoring the old one after.
template <class F>
void InZone(const char* zone, F body) {
    // The pointer from getenv may go stale once setenv runs, so the text is copied first.
    // Afterwards old serves just to tell a variable that was unset from one that was empty.
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    ::setenv("TZ", zone, 1);
    ::tzset();
    body();
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(DateTimeTest, TheSixtyFourBitFormRoundTripsInEveryZone) {
    for (const char* zone : {"UTC", "Europe/Warsaw", "America/New_York", "Asia/Kolkata"}) {
        InZone(zone, [&] {
            const DateTime utc = DateTime::FromParts(2024, 1, 1, 0, 0, 0, DateTime::Kind::Universal);
            const DateTime local = utc.ToLocal();
            // The 64-bit form of a local time holds its UTC ticks with the top bit set:
            // 638396640000000000 - 2^63 = -8584975396854775808. That is why the number is the same
            // in all four zones, though local.ticks differs between them.
            EXPECT_EQ(std::to_string(local.ToBinary()), "-8584975396854775808") << zone;
            const auto back = DateTime::FromBinary(-8584975396854775807 - 1);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(back->kind, DateTime::Kind::Local);
            EXPECT_EQ(back->ticks, local.ticks) << zone;
            EXPECT_EQ(back->ToUniversal().ticks, 638396640000000000) << zone;
        });
    }
    InZone("Europe/Warsaw", [] {
        const DateTime utc = DateTime::FromParts(2024, 1, 1, 0, 0, 0, DateTime::Kind::Universal);
        EXPECT_EQ(utc.ToLocal().ToString(), "01/01/2024 01:00:00");
        // Summer time: the offset in force at that moment, not today's.
        const DateTime july = DateTime::FromParts(2024, 7, 1, 0, 0, 0, DateTime::Kind::Universal);
        EXPECT_EQ(july.ToLocal().ToString(), "07/01/2024 02:00:00");
        EXPECT_EQ(july.ToLocal().ToUniversal(), july);
    });
}

TEST(DateTimeTest, SpansAndTheirText) {
    const DateTime a = DateTime::FromParts(2024, 1, 1, 10, 0, 0, DateTime::Kind::Universal);
    const DateTime b = a + TimeSpan::FromSeconds(3000);
    EXPECT_DOUBLE_EQ((b - a).TotalSeconds(), 3000.0);
    EXPECT_EQ((b - a).ToString(), "00:50:00");
    EXPECT_EQ((a - b).ToString(), "-00:50:00");
    // 3723 seconds are 1:02:03 on top of the one day, and 5000000 ticks of 100 ns are half a
    // second, written with seven digits.
    EXPECT_EQ((TimeSpan{TimeSpan::kTicksPerSecond * (86400 + 3723) + 5'000'000}).ToString(), "1.01:02:03.5000000");
    EXPECT_FALSE(DateTime::ParseIso("2024-13-01T00:00:00").has_value());
    const auto parsed = DateTime::ParseIso("2024-01-01T10:00:00Z");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, a);
}

TEST(DateTimeTest, AnIsoTimeIsReadOnlyWhenEveryFieldIsARealOne) {
    // Some of these have the right 19 characters, such as the one with -1 fields and the one with
    // a leading plus, so checking the length and reading the numbers leniently would let them
    // through. A UTC offset is refused too.
    const char* const refused[] = {
        "2024-02-30T10:00:00", "2023-02-29T10:00:00", "2024-04-31T10:00:00", "2024-01-01T-1:-1:-1", "2024-01-01T24:00:00",
        "2024-01-01T10:60:00",  "2024-01-01T10:00:60", "0000-01-01T10:00:00", "2024-00-01T10:00:00", "2024-01-00T10:00:00",
        " 2024-01-01T10:00:00", "+2024-01-01T10:00:0", "2024-1-01T10:00:00",  "2024-01-01 10:00:00", "2024-01-01T10:00:00.",
        "2024-01-01T10:00:00+01:00", "2024-01-01T10:00",
    };
    for (const char* text : refused) EXPECT_FALSE(DateTime::ParseIso(text).has_value()) << text;
    struct Case {
        const char* text;
        DateTime moment;
    };
    // A trailing Z gives a universal time, no suffix a local one. 2000 is a leap year because 400
    // divides it.
    const Case read[] = {
        {"2024-02-29T23:59:59Z", DateTime::FromParts(2024, 2, 29, 23, 59, 59, DateTime::Kind::Universal)},
        {"2000-02-29T00:00:00Z", DateTime::FromParts(2000, 2, 29, 0, 0, 0, DateTime::Kind::Universal)},
        {"9999-12-31T23:59:59Z", DateTime::FromParts(9999, 12, 31, 23, 59, 59, DateTime::Kind::Universal)},
        {"2024-01-01T10:00:00.5Z", DateTime::FromParts(2024, 1, 1, 10, 0, 0, DateTime::Kind::Universal) + TimeSpan::FromSeconds(0.5)},
        {"2024-06-30T12:30:00", DateTime::FromParts(2024, 6, 30, 12, 30, 0, DateTime::Kind::Local)},
    };
    for (const Case& c : read) {
        const auto parsed = DateTime::ParseIso(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.moment) << c.text;
    }
}

TEST(ClockTest, ASetClockAdvancesWithTheFrames) {
    StaticState::ResetAll();
    const DateTime start = *DateTime::ParseIso("2024-01-01T10:00:00Z");
    Clock::Set(start);
    Engine engine;
    // 60 frames of 0.5 s must give 30 s. The clock takes the full length of a frame, although game
    // time counts at most about a third of a second of it and would come to 20.
    engine.RunFrames(60, 0.5);
    EXPECT_DOUBLE_EQ((Clock::UtcNow() - start).TotalSeconds(), 30.0);
    StaticState::ResetAll();
    EXPECT_FALSE(Clock::IsSet());
}

TEST(MainThreadQueueTest, ContinuationsFromWorkersRunAtTheStartOfAFrame) {
    Engine engine;
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) MainThreadQueue::Post([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    // Posting leaves the work waiting; it runs on the thread that calls Frame, in the order
    // posted, so ran needs no lock.
    EXPECT_TRUE(ran.empty());
    engine.Frame(0.01);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

}  // namespace
