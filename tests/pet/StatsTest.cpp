/*
 * Checks how the pet's needs, level and money are loaded, changed, shown and saved, by running
 * home scenes over a save filled in beforehand. A typical test writes the save, registers the home
 * scene, starts it, then reads the Stats fields, the texts and bars, or the store. A launch loads
 * the store twice, from the Timer's start and from the Stats' own, so several tests run both
 * orders and expect decay, level bonus and warnings to count once. Money is static in Stats, while
 * the needs and the level are read from the scene's component.
 */
#include "PetFixture.h"

#include "platform/core/Log.h"
#include "support/ScratchDir.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using namespace engine;
using pet::Stats;
using pet::UIController;

namespace {

// A row says what the save held and what loading must make of it. Both arrays keep the order
// hunger, health, happy, energy and are read by index, so two swapped values would still compile.
struct DecayCase {
    const char* name;
    const char* stamp;  // local time of the last stamp; now is 10:50:00
    // When 1, energy rises two points per five minutes while the other three needs still fall by
    // one.
    int sleeping;
    float start[4];
    float expected[4];  // hunger, health, happy, energy after loading
};

// Fifty minutes are 3000 s and so ten points: 60 falls to 50, while energy asleep gains twenty and
// reaches 80. A stamp ten minutes ahead of now counts by its size, not its sign, so two points go
// and 60 becomes 58. Results stay within 0..100: 25 minutes would take five points from 1 and
// leave 0, and 95 plus 20 asleep gives 100. The last row has no time away, so its clamp from 104
// comes from loading alone.
const DecayCase kDecayCases[] = {
    {"FiftyMinutesAwake", "2024-01-01T10:00:00", 0, {60, 60, 60, 60}, {50, 50, 50, 50}},
    {"FiftyMinutesAsleep", "2024-01-01T10:00:00", 1, {60, 60, 60, 60}, {50, 50, 50, 80}},
    {"ClockSetBackTenMinutes", "2024-01-01T11:00:00", 0, {60, 60, 60, 60}, {58, 58, 58, 58}},
    {"ClockSetBackWhileAsleep", "2024-01-01T11:00:00", 1, {60, 60, 60, 60}, {58, 58, 58, 64}},
    {"DecayStopsAtZero", "2024-01-01T10:25:00", 0, {1, 4, 5, 0}, {0, 0, 0, 0}},
    {"SleepStopsAtHundred", "2024-01-01T10:00:00", 1, {10, 10, 10, 95}, {0, 0, 0, 100}},
    {"NoOfflineTimeClampsAStoredHappyOfHundredAndFour", "2024-01-01T10:50:00", 0, {60, 60, 104, 60}, {60, 60, 100, 60}},
};

// The bool picks which component is created first, and so which one starts and loads first. The
// result must not depend on it.
struct DecayTest : PetFixture, ::testing::WithParamInterface<std::tuple<DecayCase, bool>> {};

TEST_P(DecayTest, NeedsDecayByOnePointPerFiveMinutesAway) {
    const auto& [c, statsFirst] = GetParam();
    WriteSave({.hunger = c.start[0], .health = c.start[1], .happy = c.start[2], .energy = c.start[3],
               .sleeping = c.sleeping, .stampLocal = c.stamp});
    RegisterHome(statsFirst);
    StartHome();
    EXPECT_FLOAT_EQ(stats().hunger, c.expected[0]);
    EXPECT_FLOAT_EQ(stats().health, c.expected[1]);
    EXPECT_FLOAT_EQ(stats().happy, c.expected[2]);
    EXPECT_FLOAT_EQ(stats().energy, c.expected[3]);
    // Time away must leave level and money alone. The row sets neither, so 3 and 500 are what
    // WriteSave stores by default.
    EXPECT_EQ(stats().lvl, 3);
    EXPECT_EQ(Stats::money, 500.0f);
}

// Seven rows in two orders make fourteen tests. The suffix keeps the two runs of a row apart, as
// GoogleTest wants unique names within a suite.
INSTANTIATE_TEST_SUITE_P(OfflineTime, DecayTest,
                         ::testing::Combine(::testing::ValuesIn(kDecayCases), ::testing::Bool()),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) ? "_StatsStartsFirst" : "_TimerStartsFirst");
                         });

TEST_F(PetFixture, TheLaunchLogsTheStampTheSpanAndTheDecay) {
    WriteSave({});
    RegisterHome();
    // Opened after registering and before starting, because the whole list of lines is compared
    // and a stray one would fail the test.
    LogCapture log;
    StartHome();
    // The span is kept as text in whole seconds: 50 minutes are 3000. At one point per 300 s that
    // is the 10 logged below.
    EXPECT_EQ(pet::Timer::Instance()->difference, "3000");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"oldDate: 01/01/2024 10:00:00", "Difference: 00:50:00", "10",
                                                    "10"}));  // the scene's own Stats start loads the same launch
}

// Describes one gain of experience on a saved game with 500 money, and what the level, the bonus
// and the texts must be after it.
struct LevelCase {
    const char* name;
    int lvl;
    float experience;
    float gain;
    int expectedLvl;
    float expectedExperience;
    const char* bonus;      // "" when no level-up
    float moneyGain;
    const char* coinsForAdd;
};

// A level needs 100 experience, and whatever goes beyond is lost: 95 + 10 ends at 0, not 5. The
// bonus is 15 times the level reached, so level 4 pays 60 and level 10 pays 150. The coins text is
// 250 times the level, so 4 shows 1000. A gain of 250 still gives a single level.
const LevelCase kLevelCases[] = {
    {"JustShort", 3, 89, 10, 3, 99, "", 0, "750"},
    {"ExactlyOneHundred", 3, 90, 10, 4, 0, "60", 60, "1000"},
    {"OverflowIsDropped", 3, 95, 10, 4, 0, "60", 60, "1000"},
    {"TwoHundredAndFiftyGivesOneLevel", 1, 0, 250, 2, 0, "30", 30, "500"},
    {"LevelTen", 9, 50, 60, 10, 0, "150", 150, "2500"},
};

struct LevelTest : PetFixture, ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelTest, OneLevelPerUpdateWithItsBonus) {
    const LevelCase& c = GetParam();
    // The stamp equals the fixture's current time, so no decay mixes in and hunger goes from 60 to
    // exactly 65 with the 5 added below.
    WriteSave({.lvl = c.lvl, .experience = c.experience, .stampLocal = "2024-01-01T10:50:00"});
    RegisterHome();
    StartHome();
    stats().UpdateStats(5, 0, 0, 0, c.gain);
    EXPECT_EQ(stats().lvl, c.expectedLvl);
    EXPECT_FLOAT_EQ(stats().experience, c.expectedExperience);
    EXPECT_EQ(TextOf("BonusMoney"), c.bonus);
    EXPECT_EQ(Stats::money, 500.0f + c.moneyGain);
    EXPECT_EQ(TextOf("TurtleLvl"), std::to_string(c.expectedLvl));
    EXPECT_EQ(TextOf("CoinsForAdd"), c.coinsForAdd);
    EXPECT_FLOAT_EQ(stats().hunger, 65.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTest, ::testing::ValuesIn(kLevelCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Pairs the stored experience with the start order, true meaning that Stats is created before
// Timer.
struct StoredLevelTest : PetFixture, ::testing::WithParamInterface<std::tuple<float, bool>> {};

// Both starts of a launch load from the store; the level the stored experience reaches is
// reached, paid, shown and unlocked once, whichever start comes first, and stays reached.
TEST_P(StoredLevelTest, ExperienceOfALevelOrMoreLevelsUpOnceAtLoad) {
    const auto& [storedExperience, statsFirst] = GetParam();
    WriteSave({.lvl = 3, .experience = storedExperience, .stampLocal = "2024-01-01T10:00:00"});
    int effects = 0, unlocks = 0;
    // Stands in for the real unlock and counts its calls. It holds a reference to the local
    // counter, so it has to be taken out again before the test returns.
    UIController::SetUnlockRoutine([&unlocks](SceneObject*, Image*) -> Routine {
        ++unlocks;
        co_return;
    });
    // The scene is built by hand instead of through RegisterHome so that the level-up effect can
    // be counted too. The builder runs again at the second LoadScene(0), hence counters that live
    // outside it.
    engine.RegisterScene(0, "home", [&effects, statsFirst = statsFirst](Engine& e) {
        if (!statsFirst) e.CreateObject("Timer").AddComponent<pet::Timer>();
        auto* s = e.CreateObject("Stats").AddComponent<Stats>();
        if (statsFirst) e.CreateObject("Timer").AddComponent<pet::Timer>();
        s->lvlUpParticle = {"LevelUpStars", [&effects](SceneObject&) { ++effects; }};
        e.CreateObject("UI").AddComponent<UIController>()->turtleLvl = e.CreateObject("TurtleLvl").AddComponent<Text>();
    });
    StartHome();
    EXPECT_EQ(stats().lvl, 4);
    EXPECT_EQ(stats().experience, 0.0f);
    // The 500 saved plus 15 × 4 for reaching level 4. A second payment by the other start would
    // show as more than 560.
    EXPECT_EQ(Stats::money, 560.0f);
    EXPECT_FLOAT_EQ(stats().hunger, 50.0f);  // the decay is still taken once
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(unlocks, 1);
    namespace keys = foundation::SaveKeys;
    // Level, experience and money are written together as soon as the level is reached. Were one
    // missing, a later load could find the old experience and pay again.
    EXPECT_EQ(store->GetInt(keys::kLvl), 4);
    EXPECT_EQ(store->GetFloat(keys::kExperience), 0.0f);
    EXPECT_EQ(store->GetFloat(keys::kMoney), 560.0f);
    EXPECT_EQ(store->GetFloat(keys::kHunger), 60.0f);  // needs wait for the regular save
    // Six seconds take in the timed save at five, so the reload below reads level 4, experience 0
    // and the decayed needs.
    engine.RunFrames(60, 0.1);
    engine.LoadScene(0);  // the next home scene of the launch finds the level done
    engine.Frame(0.02);
    EXPECT_EQ(stats().lvl, 4);
    EXPECT_EQ(Stats::money, 560.0f);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(unlocks, 1);
    UIController::SetUnlockRoutine(nullptr);
}

// 100 is the exact threshold, and 250 would be worth two levels if the surplus counted, yet both
// must end at level 4 with nothing left over.
INSTANTIATE_TEST_SUITE_P(Load, StoredLevelTest, ::testing::Combine(::testing::Values(100.0f, 250.0f), ::testing::Bool()),
                         [](const auto& p) {
                             return "Experience" + std::to_string(static_cast<int>(std::get<0>(p.param))) +
                                    (std::get<1>(p.param) ? "_StatsStartsFirst" : "_TimerStartsFirst");
                         });

// A save that refuses writes cannot keep the level on disk, but the launch's second load must
// still find it paid rather than pay it again.
TEST_F(PetFixture, ALevelReachedOverARefusingSaveIsPaidOncePerLaunch) {
    const std::filesystem::path dir = testsupport::ScratchDir("tp-stats-refused");
    std::filesystem::remove_all(dir);
    // This test works on a save file of its own, which has to be made current before the scene
    // starts and reads it.
    store = SaveStore::Open(dir / "save.db");
    SaveStore::SetCurrent(store.get());
    WriteSave({.lvl = 3, .experience = 100.0f, .stampLocal = "2024-01-01T10:00:00"});
    // Refusal starts after WriteSave, since the starting values themselves must still get into the
    // file.
    ASSERT_TRUE(store->SetRefuseWrites(true));
    int unlocks = 0;
    UIController::SetUnlockRoutine([&unlocks](SceneObject*, Image*) -> Routine {
        ++unlocks;
        co_return;
    });
    LogCapture log;
    RegisterHome();
    StartHome();
    EXPECT_EQ(stats().lvl, 4);
    EXPECT_EQ(Stats::money, 560.0f);
    // The file still says level 3 with 100 experience, so a reload that trusted it alone would pay
    // another 60 and end at 620.
    engine.LoadScene(0);
    engine.Frame(0.02);
    EXPECT_EQ(stats().lvl, 4);
    EXPECT_EQ(Stats::money, 560.0f);
    EXPECT_EQ(unlocks, 1) << "the level's prize was given again";
    EXPECT_FALSE(log.Texts(LogLevel::Error).empty());
    UIController::SetUnlockRoutine(nullptr);
    // The order matters: the current pointer is cleared before the store it points to is
    // destroyed, and the store is gone before its directory is deleted.
    SaveStore::SetCurrent(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
}

// One stored value is replaced by another outside its usual range. The remaining fields give the
// state expected after loading, including the values that were not touched.
struct StoredRangeCase {
    const char* name;
    const char* key;
    float stored;     // written as a float, or as an int for "lvl"
    const char* warning;  // "" when none
    float hunger, happy, experience, money;
    int lvl;
};

// GoogleTest finds this by name and prints the row's name in failure messages, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const StoredRangeCase& c, std::ostream* os) { *os << c.name; }

// Saved values 60 / 60 / 0 / 500 / level 3, no time away, one of them replaced by `stored`.
const StoredRangeCase kStoredRangeCases[] = {
    {"HungerBelowZero", "hunger", -7, "The save holds hunger -7, below 0; it loads as 0", 0, 60, 0, 500, 3},
    {"HungerAboveAHundred", "hunger", 130, "The save holds hunger 130, above 100; it loads as 100", 100, 60, 0, 500, 3},
    {"HappyAboveAHundredIsUsualAndOnlyClamped", "happy", 124, "", 60, 100, 0, 500, 3},
    {"ExperienceNegative", "experience", -40, "The save holds experience -40, below 0; it loads as 0", 60, 60,
     0, 500, 3},
    {"ExperienceAboveALevel", "experience", 350, "The save holds experience 350, above 100; it loads as 100", 60,
     60, 0, 560, 4},
    {"MoneyNegative", "money", -20, "The save holds money -20, below 0; it loads as 0", 60, 60, 0, 0,
     3},
    {"LevelNegative", "lvl", -2, "The save holds lvl -2, below the first level; it loads as 1", 60, 60, 0, 500, 1},
    {"LevelZero", "lvl", 0, "The save holds lvl 0, below the first level; it loads as 1", 60, 60, 0, 500, 1},
};

struct StoredRangeTest : PetFixture, ::testing::WithParamInterface<StoredRangeCase> {};

// Range checks come before the level check: experience 350 loads as 100, which then buys level 4
// and 60 money. Happy above 100 is clamped without a warning.
TEST_P(StoredRangeTest, AValueTheGameCannotHaveWrittenIsBroughtIntoRangeWithOneWarning) {
    const StoredRangeCase& c = GetParam();
    WriteSave({.stampLocal = "2024-01-01T10:50:00"});
    // The level is stored as an int and the other values as floats, so the key decides which
    // setter is used.
    if (std::string(c.key) == "lvl")
        store->SetInt(c.key, static_cast<int>(c.stored));
    else
        store->SetFloat(c.key, c.stored);
    RegisterHome();
    LogCapture log;
    StartHome();
    const auto warnings = log.Texts(LogLevel::Warning);
    if (*c.warning)
        EXPECT_EQ(warnings, std::vector<std::string>{c.warning});  // once, though the launch loads twice
    else
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(stats().hunger, c.hunger);
    EXPECT_EQ(stats().happy, c.happy);
    EXPECT_EQ(stats().experience, c.experience);
    EXPECT_EQ(Stats::money, c.money);
    EXPECT_EQ(stats().lvl, c.lvl);
    EXPECT_EQ(TextOf("CoinsForAdd"), std::to_string(c.lvl * 250));
}

INSTANTIATE_TEST_SUITE_P(Load, StoredRangeTest, ::testing::ValuesIn(kStoredRangeCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A bonus that is not a number leaves no need outside 0..100, and an experience gone NaN never
// reaches the save: the last good value stays there and everything else keeps being saved.
TEST_F(PetFixture, NumbersThatAreNotFiniteStayOutOfTheNeedsAndTheSave) {
    WriteSave({.experience = 40, .stampLocal = "2024-01-01T10:50:00"});
    RegisterHome();
    StartHome();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // NaN becomes 0, plus infinity stops at 100 and minus infinity at 0, so each need ends as a
    // usable number.
    stats().UpdateStats(nan, inf, -inf, nan, 0);
    EXPECT_EQ(stats().hunger, 0.0f);
    EXPECT_EQ(stats().health, 100.0f);
    EXPECT_EQ(stats().happy, 0.0f);
    EXPECT_EQ(stats().energy, 0.0f);
    // Experience is now NaN. Money changes beside it to show that one refused value does not hold
    // back the others of the same save.
    stats().UpdateStats(0, 0, 0, 0, nan);
    Stats::money = 480.0f;
    LogCapture log;
    engine.RunFrames(60, 0.1);  // the 5-second save, then another
    namespace keys = foundation::SaveKeys;
    EXPECT_EQ(store->GetFloat(keys::kExperience), 40.0f);
    EXPECT_EQ(store->GetFloat(keys::kMoney), 480.0f);
    EXPECT_EQ(store->GetFloat(keys::kHealth), 100.0f);
    const auto errors = log.Texts(LogLevel::Error);
    // Exactly one error is expected, and it must name the key that was refused.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"experience\""), std::string::npos) << errors[0];
}

// With no WriteSave the store is empty, which counts as a first play: 100 money, level 1 and needs
// of 50, written during the start itself.
TEST_F(PetFixture, FirstPlaySetsUpAndSavesAtOnceAndStampsATenthLater) {
    RegisterHome();
    StartHome();
    namespace keys = foundation::SaveKeys;
    EXPECT_EQ(Stats::money, 100.0f);
    EXPECT_EQ(stats().lvl, 1);
    EXPECT_EQ(stats().experience, 0.0f);
    for (float need : {stats().hunger, stats().health, stats().happy, stats().energy}) EXPECT_EQ(need, 50.0f);
    EXPECT_EQ(store->GetFloat(keys::kMoney), 100.0f);
    EXPECT_EQ(store->GetInt(keys::kLvl), 1);
    EXPECT_EQ(store->GetFloat(keys::kEnergy), 50.0f);
    EXPECT_FALSE(store->HasKey(keys::kSysString));
    engine.RunFrames(4, 0.02);  // 0.1 s after the start
    EXPECT_FALSE(store->HasKey(keys::kSysString));
    // Four frames of 0.02 s give 0.08 s, so it takes the fifth to reach 0.1 s and bring the first
    // stamp.
    engine.Frame(0.02);
    EXPECT_TRUE(store->HasKey(keys::kSysString));
    EXPECT_EQ(keys::DecodeSysString(store->GetString(keys::kSysString)), Clock::UtcNow());
}

TEST_F(PetFixture, SavesFirstAfterFiveSecondsThenEveryTwo) {
    WriteSave({.stampLocal = "2024-01-01T10:50:00"});
    RegisterHome();
    StartHome();  // started at 0.02 s of game time
    namespace keys = foundation::SaveKeys;
    stats().hunger = 77;
    engine.RunFrames(48, 0.1);  // 4.82 s
    EXPECT_EQ(store->GetFloat(keys::kHunger), 60.0f);
    engine.RunFrames(2, 0.1);  // 5.02 s
    EXPECT_EQ(store->GetFloat(keys::kHunger), 77.0f);
    stats().hunger = 33;
    stats().lvl = 8;
    // Nineteen frames lead to 6.92 s, just short of two seconds after the save at 5.02 s. The
    // twentieth reaches 7.02 s and writes both changes.
    engine.RunFrames(19, 0.1);
    EXPECT_EQ(store->GetFloat(keys::kHunger), 77.0f);
    engine.RunFrames(1, 0.1);
    EXPECT_EQ(store->GetFloat(keys::kHunger), 33.0f);
    EXPECT_EQ(store->GetInt(keys::kLvl), 8);
}

TEST_F(PetFixture, TextsAndBarsFollowTheValues) {
    WriteSave({.hunger = 25, .health = 50, .happy = 75, .energy = 100, .lvl = 2, .experience = 40,
               .stampLocal = "2024-01-01T10:50:00"});
    RegisterHome();
    StartHome();
    engine.Frame(0.02);
    EXPECT_EQ(TextOf("MoneyText"), "500");
    // Money is a float and its text keeps the fraction, while a whole amount shows no decimal
    // point.
    Stats::money = 1234.5f;
    engine.Frame(0.02);
    EXPECT_EQ(TextOf("MoneyText"), "1234.5");
    // A bar's fill is its value divided by 100, so hunger 25 gives 0.25. The experience bar
    // further down follows the same rule.
    EXPECT_FLOAT_EQ(FillOf("HungerBar"), 0.25f);
    EXPECT_FLOAT_EQ(FillOf("HealthBar"), 0.5f);
    EXPECT_FLOAT_EQ(FillOf("HappyBar"), 0.75f);
    EXPECT_FLOAT_EQ(FillOf("EnergyBar"), 1.0f);
    EXPECT_EQ(TextOf("TurtleLvl"), "2");
    EXPECT_EQ(TextOf("CoinsForAdd"), "500");
    EXPECT_EQ(TextOf("PanelLvl"), "");  // until the panel opens
    stats().OpenPercentagePanel();
    EXPECT_EQ(TextOf("PanelLvl"), "2");
    EXPECT_FLOAT_EQ(FillOf("FillLvl"), 0.4f);
}

TEST_F(PetFixture, ReturningHomeKeepsTheLaunchDecayToTheFirstHomeScene) {
    WriteSave({});
    RegisterHome();
    StartHome();
    EXPECT_FLOAT_EQ(stats().hunger, 50.0f);
    engine.RunFrames(60, 0.1);  // saved at 5 s with the decayed values
    engine.LoadScene(2);
    // These frames let the save made on leaving home go first, so it cannot overwrite the happy
    // points added next.
    engine.RunFrames(10, 0.1);
    store->SetFloat("happy", store->GetFloat("happy") + 10.0f);  // what a finished run pays
    engine.LoadScene(0);
    engine.Frame(0.02);
    EXPECT_EQ(pet::Timer::Instance()->difference, "3000");  // untouched by the return
    // Taking the decay again on the return would give 40. Happy is the saved 50 plus the 10 paid
    // in between.
    EXPECT_FLOAT_EQ(stats().hunger, 50.0f);
    EXPECT_FLOAT_EQ(stats().happy, 60.0f);
}

TEST_F(PetFixture, LeavingHomeSavesWhatChangedSinceTheLastSave) {
    WriteSave({.stampLocal = "2024-01-01T10:50:00"});
    RegisterHome();
    StartHome();
    namespace keys = foundation::SaveKeys;
    engine.RunFrames(60, 0.1);  // the 5-second save has run
    // A second Stats goes at once and, never having loaded, writes nothing of its own.
    engine.CreateObject("AnotherStats").AddComponent<Stats>();
    engine.Frame(0.02);
    EXPECT_EQ(store->GetFloat(keys::kHunger), 60.0f);
    // A meal and a purchase less than 2 seconds before the player leaves for a minigame.
    stats().hunger = 71.0f;
    Stats::money = 480.0f;
    // The clock is near 6.14 s here and the next timed save is due at 7.02 s, so the values found
    // below can only come from leaving the scene.
    engine.Frame(0.1);
    engine.LoadScene(2);
    engine.Frame(0.02);
    EXPECT_EQ(store->GetFloat(keys::kHunger), 71.0f);
    EXPECT_EQ(store->GetFloat(keys::kMoney), 480.0f);
}

TEST_F(PetFixture, ClampingOnlyTouchesTheNamedFields) {
    WriteSave({.stampLocal = "2024-01-01T10:50:00"});
    RegisterHome();
    StartHome();
    // UpdateStats clamps the needs named in this list. An entry that matches no need changes
    // nothing.
    stats().stats = {"hunger", "nothing by that name"};
    stats().UpdateStats(-100, -100, 0, 0, 0);
    EXPECT_EQ(stats().hunger, 0.0f);
    EXPECT_EQ(stats().health, -40.0f);  // left for the next update that clamps it
}

}  // namespace
