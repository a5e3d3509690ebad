// The pet's core through the program's command line: a first launch, then a second one 50
// minutes after the first ended.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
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

std::map<std::string, std::string> Parse(const std::string& dump) { return testsupport::ParseDump(dump); }

TEST(HomeProgramTest, FiftyMinutesAwayTakeTenPointsFromEveryNeed) {
    const fs::path dir = fs::temp_directory_path() / "tp-home-e2e";
    fs::remove_all(dir);
    const std::string save = "--save-dir " + (dir / "save").string();

    const Outcome first = RunHome("--headless " + save + " --seconds 6 --now 2024-01-01T10:00:00 --dump-save");
    ASSERT_EQ(first.status, 0) << first.out;
    auto launch = Parse(first.out);
    EXPECT_EQ(launch["money"], "100");
    EXPECT_EQ(launch["lvl"], "1");
    for (const char* need : {"hunger", "health", "happy", "energy"}) EXPECT_EQ(launch[need], "50") << need;
    ASSERT_FALSE(launch["sysString"].empty());

    // The first run's last stamp is 6 s after its start; come back 50 minutes after that.
    const Outcome second = RunHome("--headless " + save + " --seconds 6 --now 2024-01-01T10:50:06 --dump-save");
    ASSERT_EQ(second.status, 0) << second.out;
    auto later = Parse(second.out);
    for (const char* need : {"hunger", "health", "happy", "energy"})
        EXPECT_NEAR(std::stof(later[need]), 40.0f, 0.01f) << need << " " << later[need];
    EXPECT_EQ(later["money"], "100");
    EXPECT_NE(later["sysString"], launch["sysString"]);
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
