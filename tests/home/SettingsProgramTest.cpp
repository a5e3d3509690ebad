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
using testsupport::String;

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

// Each choice made in the first launch is in the save and in force from the start of the next,
// whatever the system then prefers, except "system", which follows it.
TEST_F(SettingsProgramTest, ChoicesMadeInOneLaunchAreInForceInTheNext) {
    struct Case {
        const char* what;
        const char* clicks;  // after the gear
        std::map<std::string, testsupport::SavedValue> saved;
        const char* nextLang;  // what the system prefers at the next launch
        const char* inForce;   // as the next launch logs it
        const char* music;
    } cases[] = {
        {"Polish, large text, no sound, no music",
         "at 0.6 click LanguagePl\nat 0.8 click TextSizeLarge\nat 1.0 click SoundToggle\nat 1.2 click MusicToggle\n",
         {{"language", String("pl")}, {"textSize", String("large")}, {"muted", Int(1)}, {"music", Int(0)}},
         "LANG=en_GB.UTF-8", "Settings: language pl, text size large, sound off", "Music: off"},
        {"back to the system's language and normal text",
         "at 0.6 click LanguageEn\nat 0.8 click TextSizeLarge\nat 1.0 click TextSizeNormal\nat 1.2 click LanguageSystem\n",
         {{"language", String("system")}, {"textSize", String("normal")}},
         "LANG=pl_PL.UTF-8", "Settings: language pl, text size normal, sound on", "Music: on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "save");
        fs::create_directories(dir / "save");
        const std::string first = Launch(std::string("at 0.3 click SettingsButton\n") + c.clicks, "LANG=en_GB.UTF-8");
        EXPECT_TRUE(Has(first, "Settings: language en, text size normal, sound on")) << first;
        EXPECT_TRUE(Has(first, "Music: on")) << first;

        const std::string second = Launch("", c.nextLang);
        EXPECT_TRUE(Has(second, c.inForce)) << second;
        EXPECT_TRUE(Has(second, c.music)) << second;
        const auto save = Dump();
        for (const auto& [key, value] : c.saved) {
            ASSERT_TRUE(save.count(key)) << key;
            EXPECT_EQ(save.at(key), value) << key;
        }
    }
}

}  // namespace
