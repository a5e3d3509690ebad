// The time away through turtle-pet's command line: the welcome-back card a launch shows after an
// absence, and the level panel's forecast of the needs, in a zone with daylight saving.
#include "platform/core/DateTime.h"
#include "platform/storage/SaveStore.h"
#include "support/ProgramRun.h"
#include "support/ScopedZone.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Pet {
    float hunger = 50, health = 50, happy = 50, energy = 50;
    int sleeping = 0;
    const char* stamp = "2024-01-01T10:00:00";  // local time of the last stamp
    std::pair<const char*, int> ints[2] = {};  // held items, quiet hours; unnamed ones are skipped
};

struct AwayProgramTest : ::testing::Test {
    fs::path dir = testsupport::TestScratchDir("tp-away");
    AwayProgramTest() { fs::remove_all(dir); }
    ~AwayProgramTest() override { fs::remove_all(dir); }

    // A saved pet at level 1 whose guide was seen, as a player's earlier launch left it.
    void Write(const Pet& p, const char* zone = "UTC") {
        fs::remove_all(dir / "save");
        fs::create_directories(dir / "save");
        testsupport::ScopedZone in(zone);
        auto store = engine::SaveStore::Open(dir / "save" / "save.db");
        ASSERT_TRUE(store);
        store->SetFloat("hunger", p.hunger);
        store->SetFloat("health", p.health);
        store->SetFloat("happy", p.happy);
        store->SetFloat("energy", p.energy);
        store->SetInt("Sleeping", p.sleeping);
        store->SetInt("lvl", 1);
        store->SetFloat("money", 100);
        store->SetInt("guideShown", 1);
        store->SetString("sysString", std::to_string(engine::DateTime::ParseIso(p.stamp)->ToBinary()));
        for (const auto& [key, value] : p.ints)
            if (key) store->SetInt(key, value);
        ASSERT_TRUE(store->Flush());
    }

    struct Run {
        std::string log;  // this launch's lines
        std::map<std::string, testsupport::SavedValue> dump;
    };
    Run Launch(const std::string& now, const std::string& input, const char* zone = "UTC", double seconds = 2) {
        const std::string before = Log();
        std::ofstream(dir / "input.txt") << input;
        const testsupport::ProgramRun run = testsupport::RunProgram(
            TP_HOME_PROGRAM,
            "--headless --save-dir " + (dir / "save").string() + " --input " + (dir / "input.txt").string() +
                " --seconds " + std::to_string(seconds) + " --seed 5 --now " + now + " --dump-save",
            std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy TZ=") + zone);
        EXPECT_EQ(run.status, 0) << run.All();
        EXPECT_EQ(run.All().find("no active UI object"), std::string::npos) << run.All();
        return {Log().substr(before.size()), testsupport::ParseDump(run.out)};
    }
    std::string Log() const {
        std::ifstream in(dir / "save" / "log.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string LineWith(const std::string& log, const std::string& start) {
        const auto at = log.find(start);
        if (at == std::string::npos) return "";
        return log.substr(at, log.find('\n', at) - at);
    }
};

// The card says what the launch did to each need, in the numbers the save then holds: fifty
// minutes take ten points, a sleeping turtle's energy rises by twenty, a need stops at 0, a clock
// set back counts as time away; the lowest need comes first, with the held item that helps most.
TEST_F(AwayProgramTest, TheCardShowsTheDecayTheLaunchApplied) {
    struct Case {
        const char* what;
        Pet pet;
        const char* now;
        const char* line;  // as the card logs what it shows
        std::map<std::string, float> saved;
    } cases[] = {
        {"fifty minutes away", {.ints = {{"fruit0", 2}}}, "2024-01-01T10:50:00",
         "Welcome back after 3000 s: hunger 50 → 40 (−10), health 50 → 40 (−10), happy 50 → 40 (−10), "
         "energy 50 → 40 (−10), first hunger, helps fruit0",
         {{"hunger", 40}, {"health", 40}, {"happy", 40}, {"energy", 40}}},
        {"asleep all the while", {.energy = 20, .sleeping = 1, .ints = {{"fruit0", 2}}}, "2024-01-01T10:50:00",
         "Welcome back after 3000 s: hunger 50 → 40 (−10), health 50 → 40 (−10), happy 50 → 40 (−10), "
         "energy 20 → 40 (+20), first hunger, helps fruit0",
         {{"energy", 40}}},
        {"a need runs out", {.hunger = 5, .health = 30, .ints = {{"fruit0", 1}, {"burito0", 1}}}, "2024-01-01T10:50:00",
         "Welcome back after 3000 s: hunger 5 → 0 (−5), health 30 → 20 (−10), happy 50 → 40 (−10), "
         "energy 50 → 40 (−10), first hunger, helps burito0",
         {{"hunger", 0}, {"health", 20}}},
        {"health lowest, pills held", {.health = 25, .ints = {{"pils0", 1}}}, "2024-01-01T11:40:00",
         "Welcome back after 6000 s: hunger 50 → 30 (−20), health 25 → 5 (−20), happy 50 → 30 (−20), "
         "energy 50 → 30 (−20), first health, helps pils0",
         {{"health", 5}}},
        {"the clock set back a quarter of an hour", {.stamp = "2024-01-01T11:00:00"}, "2024-01-01T10:45:00",
         "Welcome back after -900 s: hunger 50 → 47 (−3), health 50 → 47 (−3), happy 50 → 47 (−3), "
         "energy 50 → 47 (−3), first hunger",
         {{"hunger", 47}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.pet);
        const Run run = Launch(c.now, "");
        EXPECT_EQ(LineWith(run.log, "Welcome back after").substr(0, std::string(c.line).size()), c.line) << run.log;
        for (const auto& [need, value] : c.saved) EXPECT_NEAR(run.dump.at(need).AsFloat(), value, 0.01f) << need;
    }
}

// Back within ten minutes, or after no absence, the launch goes straight to the room.
TEST_F(AwayProgramTest, NoCardAfterAShortAbsence) {
    for (const char* now : {"2024-01-01T10:00:00", "2024-01-01T10:05:00", "2024-01-01T10:09:59"}) {
        SCOPED_TRACE(now);
        Write({});
        const Run run = Launch(now, "");
        EXPECT_EQ(run.log.find("Welcome back"), std::string::npos) << run.log;
    }
    Write({});
    EXPECT_NE(Launch("2024-01-01T10:10:01", "").log.find("Welcome back after 601 s"), std::string::npos);
}

// One tap anywhere closes the card, and a tap beside it does what it would have done anyway: the
// level badge opens its panel, the turtle is there to be tapped. The back key closes it as well.
TEST_F(AwayProgramTest, OneTapClosesTheCardAndPlayGoesOn) {
    struct Case {
        const char* what;
        const char* input;
        const char* alsoLogged;  // what the tap did besides, or nothing
    } cases[] = {
        {"a tap on the card", "at 1.0 tap 440 500\n", nullptr},
        {"a tap on the level badge beside it", "at 1.0 tap 110 350\n", "Forecast:"},
        {"a tap on the turtle", "at 1.0 tap 540 1300\n", nullptr},
        {"the back key", "at 1.0 key Escape\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write({});
        const Run run = Launch("2024-01-01T10:50:00", c.input);
        const auto shown = run.log.find("Welcome back after");
        const auto closed = run.log.find("Welcome back closed");
        ASSERT_NE(shown, std::string::npos) << run.log;
        EXPECT_NE(closed, std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("Welcome back closed", closed + 1), std::string::npos);
        EXPECT_EQ(run.log.find("Welcome back after", shown + 1), std::string::npos) << "shown once";
        if (c.alsoLogged) {
            EXPECT_NE(run.log.find(c.alsoLogged), std::string::npos) << run.log;
        }
        // Still in the room: the back key of a card left open would not have quit the game.
        EXPECT_EQ(run.log.find("Quit"), std::string::npos) << run.log;
    }
    // Untouched, it stays.
    Write({});
    EXPECT_EQ(Launch("2024-01-01T10:50:00", "").log.find("Welcome back closed"), std::string::npos);
}

// The absence belongs to the launch: home loaded again after the wardrobe greets no one.
TEST_F(AwayProgramTest, TheCardShowsOnceALaunch) {
    Write({});
    const Run run = Launch("2024-01-01T10:50:00",
                           "at 0.8 click WelcomeBack\nat 1.0 click WardrobeButton\nat 2.0 click ExitButton\n", "UTC", 3.5);
    const auto shown = run.log.find("Welcome back after");
    ASSERT_NE(shown, std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Welcome back after", shown + 1), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("Welcome back closed"), std::string::npos) << run.log;
    for (const char* need : {"hunger", "health", "happy", "energy"})
        EXPECT_NEAR(run.dump.at(need).AsFloat(), 40.0f, 0.01f) << need;
}

// The forecast's times are the local clock after the real time the decay takes: across the spring
// change the wall clock jumps an hour ahead, across the autumn one it repeats an hour.
TEST_F(AwayProgramTest, TheForecastCountsRealTimeAcrossDaylightSavingChanges) {
    struct Case {
        const char* what;
        const char* zone;
        const char* now;
        Pet pet;
        const char* line;
    } cases[] = {
        // 00:30 CET and 100 minutes: 02:10 CET does not exist; the clock reads 03:10 CEST.
        {"spring forward in Warsaw", "Europe/Warsaw", "2027-03-28T00:30:00", {.health = 60, .happy = 100, .energy = 30},
         "Forecast: hunger 2027-03-28T03:10:00, health 2027-03-28T04:00:00, happy 2027-03-28T07:20:00, energy "
         "2027-03-28T00:30:00,"},
        // 01:30 CEST and 100 minutes: past 03:00 CEST the clock went back to 02:00 CET, and the
        // happiness's 350 minutes end at 06:20 CET, not 07:20.
        {"fall back in Warsaw", "Europe/Warsaw", "2027-10-31T01:30:00", {.health = 60, .happy = 100, .energy = 29},
         "Forecast: hunger 2027-10-31T02:10:00, health 2027-10-31T03:00:00, happy 2027-10-31T06:20:00, energy "
         "2027-10-31T01:30:00,"},
        {"no change in Tokyo", "Asia/Tokyo", "2027-03-28T00:30:00", {.health = 60, .happy = 100, .energy = 30},
         "Forecast: hunger 2027-03-28T02:10:00, health 2027-03-28T03:00:00, happy 2027-03-28T06:20:00, energy "
         "2027-03-28T00:30:00,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pet pet = c.pet;
        pet.stamp = c.now;
        Write(pet, c.zone);
        const Run run = Launch(c.now, "at 0.5 click LvlButton\n", c.zone);
        EXPECT_EQ(LineWith(run.log, "Forecast:").substr(0, std::string(c.line).size()), c.line) << run.log;
    }
}

// The quiet hours decide the forecast's last line: fine through them, something low inside them
// (visit before they begin), or low before them; the player's choice is kept, an edited value
// falls back to the default, and equal ends mean none.
TEST_F(AwayProgramTest, TheForecastPlansAroundTheQuietHours) {
    struct Case {
        const char* what;
        const char* now;
        Pet pet;
        const char* night;  // the end of the forecast's line
    } cases[] = {
        {"low before them", "2024-01-01T18:00:00", {},
         "quiet hours 2024-01-01T22:00:00 to 2024-01-02T08:00:00: low before them"},
        {"low inside them", "2024-01-01T18:00:00", {.hunger = 100, .health = 100, .happy = 100, .energy = 100},
         "quiet hours 2024-01-01T22:00:00 to 2024-01-02T08:00:00: low inside them"},
        {"under way, fine to the end", "2024-01-02T02:30:00", {.hunger = 100, .health = 100, .happy = 100, .energy = 100},
         "quiet hours 2024-01-02T02:30:00 to 2024-01-02T08:00:00: fine through them"},
        {"asleep, the rest fine", "2024-01-02T02:30:00",
         {.hunger = 100, .health = 100, .happy = 100, .energy = 10, .sleeping = 1},
         "energy never, quiet hours 2024-01-02T02:30:00 to 2024-01-02T08:00:00: fine through them"},
        {"chosen 01:00 to 07:00", "2024-01-01T18:00:00",
         {.hunger = 100, .health = 100, .happy = 100, .energy = 100, .ints = {{"quietStart", 60}, {"quietEnd", 420}}},
         "quiet hours 2024-01-02T01:00:00 to 2024-01-02T07:00:00: low before them"},
        {"an edited value", "2024-01-01T18:00:00", {.ints = {{"quietStart", 5000}, {"quietEnd", -3}}},
         "quiet hours 2024-01-01T22:00:00 to 2024-01-02T08:00:00: low before them"},
        {"none", "2024-01-01T18:00:00", {.ints = {{"quietStart", 600}, {"quietEnd", 600}}}, "no quiet hours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pet pet = c.pet;
        pet.stamp = c.now;
        Write(pet);
        const std::string line = LineWith(Launch(c.now, "at 0.5 click LvlButton\n").log, "Forecast:");
        ASSERT_GE(line.size(), std::string(c.night).size()) << line;
        EXPECT_EQ(line.substr(line.size() - std::string(c.night).size()), c.night) << line;
    }
}

// Chosen in the settings half an hour at a time, kept in the save, and used by the next launch.
TEST_F(AwayProgramTest, QuietHoursChosenInTheSettingsAreKept) {
    Write({.stamp = "2024-01-01T18:00:00"});
    const Run chosen = Launch("2024-01-01T18:00:00",
                              "at 0.3 click SettingsButton\nat 0.5 click QuietHoursButton\nat 0.7 click QuietStartLater\n"
                              "at 0.8 click QuietStartLater\nat 0.9 click QuietEndEarlier\nat 1.0 click QuietOk\n"
                              "at 1.1 click SettingsClose\nat 1.3 click LvlButton\n");
    EXPECT_EQ(chosen.dump.at("quietStart"), testsupport::Int(23 * 60));
    EXPECT_EQ(chosen.dump.at("quietEnd"), testsupport::Int(7 * 60 + 30));
    EXPECT_NE(chosen.log.find("quiet hours 2024-01-01T23:00:00 to 2024-01-02T07:30:00"), std::string::npos)
        << chosen.log;
    const Run next = Launch("2024-01-01T18:00:10", "at 0.5 click LvlButton\n");
    EXPECT_NE(next.log.find("quiet hours 2024-01-01T23:00:00 to 2024-01-02T07:30:00"), std::string::npos)
        << next.log;
    // Across midnight, either way.
    const Run wrapped = Launch("2024-01-01T18:00:20",
                               "at 0.3 click SettingsButton\nat 0.5 click QuietHoursButton\nat 0.7 click QuietStartLater\n"
                               "at 0.8 click QuietStartLater\nat 0.9 click QuietStartLater\n");
    EXPECT_EQ(wrapped.dump.at("quietStart"), testsupport::Int(30));
}

}  // namespace
