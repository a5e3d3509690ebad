// The settings through turtle-pet's command line: chosen in one run, in force in the next on the
// same save folder, as a player who closes the game and opens it again finds them.
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using testsupport::Int;

struct SettingsProgramTest : ::testing::Test {
    fs::path dir = testsupport::ScratchDir("tp-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    SettingsProgramTest() {
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
    }
    ~SettingsProgramTest() override { fs::remove_all(dir); }

    // One launch playing the input lines; its log lines (the log file keeps every launch's).
    std::string Launch(const std::string& input, const std::string& env = "") {
        const std::string before = Log();
        std::ofstream(dir / "input.txt") << input;
        const testsupport::ProgramRun run = testsupport::RunProgram(
            TP_HOME_PROGRAM,
            "--headless --save-dir " + (dir / "save").string() + " --input " + (dir / "input.txt").string() +
                " --seconds 2 --seed 5 --now 2024-01-01T10:00:00",
            "SDL_AUDIODRIVER=dummy " + env);
        EXPECT_EQ(run.status, 0) << run.All();
        EXPECT_EQ(run.All().find("no active UI object"), std::string::npos) << run.All();
        return Log().substr(before.size());
    }
    std::string Log() const {
        std::ifstream in(dir / "save" / "log.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::map<std::string, testsupport::SavedValue> Dump() {
        const testsupport::ProgramRun dump = testsupport::RunProgram(TP_HOME_PROGRAM, "--save-dir " + (dir / "save").string() + " --dump-save");
        EXPECT_EQ(dump.status, 0) << dump.All();
        return testsupport::ParseDump(dump.out);
    }
    static bool Has(const std::string& log, const std::string& line) { return log.find(line) != std::string::npos; }
};

TEST_F(SettingsProgramTest, TheMusicSwitchedOffStaysOffAtTheNextLaunch) {
    const std::string first = Launch("at 0.3 click SettingsButton\nat 0.6 click MusicToggle\n");
    EXPECT_TRUE(Has(first, "Music: on")) << first;
    EXPECT_EQ(Dump().at("music"), Int(0));

    const std::string second = Launch("");
    EXPECT_TRUE(Has(second, "Music: off")) << second;
    EXPECT_FALSE(Has(second, "Music: on")) << second;
    EXPECT_EQ(Dump().at("music"), Int(0));
}

}  // namespace
