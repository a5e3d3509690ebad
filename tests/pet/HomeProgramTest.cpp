// The pet's core through the program's command line: a first launch, then a second one 50
// minutes after the first ended.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string out;
};

// The dump goes to stdout; the log's stderr joins it only when asked for.
Outcome RunHome(const std::string& args, const std::string& prefix = "", bool withLog = false) {
    const testsupport::ProgramRun r = testsupport::RunProgram(TP_HOME_PROGRAM, args, prefix);
    return {r.status, withLog ? r.All() : r.out};
}

using testsupport::Float;
using testsupport::Int;
using testsupport::ParseDump;

TEST(HomeProgramTest, FiftyMinutesAwayTakeTenPointsFromEveryNeed) {
    const fs::path dir = fs::temp_directory_path() / "tp-home-e2e";
    fs::remove_all(dir);
    const std::string save = "--save-dir " + (dir / "save").string();

    const Outcome first = RunHome("--headless " + save + " --seconds 6 --now 2024-01-01T10:00:00 --dump-save");
    ASSERT_EQ(first.status, 0) << first.out;
    auto launch = ParseDump(first.out);
    EXPECT_EQ(launch["money"], Float("100"));
    EXPECT_EQ(launch["lvl"], Int(1));
    for (const char* need : {"hunger", "health", "happy", "energy"}) EXPECT_EQ(launch[need], Float("50")) << need;
    EXPECT_EQ(launch["sysString"].type, "string");
    ASSERT_FALSE(launch["sysString"].text.empty());

    // The first run's last stamp is 6 s after its start; come back 50 minutes after that.
    const Outcome second = RunHome("--headless " + save + " --seconds 6 --now 2024-01-01T10:50:06 --dump-save");
    ASSERT_EQ(second.status, 0) << second.out;
    auto later = ParseDump(second.out);
    for (const char* need : {"hunger", "health", "happy", "energy"})
        EXPECT_NEAR(later[need].AsFloat(), 40.0f, 0.01f) << need << " " << later[need].text;
    EXPECT_EQ(later["money"], Float("100"));
    EXPECT_NE(later["sysString"], launch["sysString"]);

    // Straight back in when the second run ended: no time away, so nothing more is taken.
    const Outcome third = RunHome("--headless " + save + " --seconds 6 --now 2024-01-01T10:50:12 --dump-save");
    ASSERT_EQ(third.status, 0) << third.out;
    auto again = ParseDump(third.out);
    for (const char* need : {"hunger", "health", "happy", "energy"})
        EXPECT_NEAR(again[need].AsFloat(), later[need].AsFloat(), 0.01f) << need << " " << again[need].text;
    fs::remove_all(dir);
}

// A save of another table layout holding one bad row: the game goes on with the good rows (no
// first-play reset to 100 coins) and keeps the old file beside the new one.
TEST(HomeProgramTest, ADamagedSaveGoesOnWithItsReadableRows) {
    const fs::path dir = fs::temp_directory_path() / "tp-home-damaged";
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    const std::string sql =
        "CREATE TABLE save(key, type, value); INSERT INTO save VALUES ('money', 'float', 777), ('lvl', 'int', 5), "
        "('hunger', 'float', 70), ('health', 'float', 70), ('happy', 'float', 70), ('energy', 'float', 70), "
        "('experience', 'float', 12), ('fruit0', 'banana', 3), ('sysString', 'string', '-8584975036854775808');";
    ASSERT_EQ(std::system(("sqlite3 '" + (dir / "save" / "save.db").string() + "' \"" + sql + "\"").c_str()), 0);

    const Outcome run = RunHome("--headless --save-dir " + (dir / "save").string() +
                                    " --seconds 1 --now 2024-01-01T10:00:00 --dump-save",
                                "", true);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("kept 8 rows, dropped 1 row"), std::string::npos) << run.out;
    auto saved = ParseDump(run.out);
    EXPECT_EQ(saved["money"], Float("777"));
    EXPECT_EQ(saved["lvl"], Int(5));
    EXPECT_EQ(saved["experience"], Float("12"));
    EXPECT_EQ(saved.count("fruit0"), 0u);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir / "save"))
        if (e.path().filename().string().rfind("save.db.damaged-", 0) == 0) ++aside;
    EXPECT_GE(aside, 1);
    fs::remove_all(dir);
}

TEST(HomeProgramTest, ABrokenCatalogueKeepsTheGameFromStarting) {
    const fs::path dir = fs::temp_directory_path() / "tp-home-broken";
    fs::remove_all(dir);
    fs::create_directories(dir / "assets");
    std::ofstream(dir / "assets" / "catalogue.json") << R"({"items": {}, "wears": []})";
    const Outcome run = RunHome("--headless --save-dir " + (dir / "save").string() + " --seconds 1",
                                "TP_ASSETS=" + (dir / "assets").string() + " ", true);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("The catalogue is broken, the game cannot start: catalogue.json: fruit: the array is missing"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(dir / "save" / "save.db"));  // nothing ran
    fs::remove_all(dir);
}

}  // namespace
