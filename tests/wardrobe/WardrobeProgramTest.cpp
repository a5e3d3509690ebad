// The wardrobe played through the program's command line with clicks by name, then the home
// scene it leads back to; the save dump afterwards tells what was chosen.
#include "platform/storage/SaveStore.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "wardrobe/DebugLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

using testsupport::Float;
using testsupport::Int;
using testsupport::String;

struct WardrobeProgramTest : ::testing::Test {
    fs::path dir = testsupport::ScratchDir("tp-wardrobe-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    WardrobeProgramTest() {
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
    }
    ~WardrobeProgramTest() override { fs::remove_all(dir); }

    // A game saved a moment before the run, so the home scene neither starts afresh nor decays.
    void Preset(float money, const std::map<std::string, int>& ints = {}, const std::string& owned = "") {
        auto store = engine::SaveStore::Open(dir / "save" / "save.db");
        for (const char* need : {"hunger", "health", "happy", "energy"}) store->SetFloat(need, 50);
        store->SetFloat("money", money);
        store->SetFloat("experience", 0);
        store->SetInt("lvl", 1);
        for (const auto& [k, v] : ints) store->SetInt(k, v);
        if (!owned.empty()) store->SetString("ownedIDs", owned);
        store->SetString("sysString", "-8584975036854775808");  // 2024-01-01T10:00:00
    }

    std::map<std::string, testsupport::SavedValue> Play(const std::string& args, const std::string& input, double seconds,
                                            std::string* output = nullptr) {
        std::ofstream(dir / "input.txt") << input;
        const testsupport::ProgramRun run = testsupport::RunProgram(
            TP_WARDROBE_PROGRAM,
            "--headless --save-dir " + (dir / "save").string() + " --input " + (dir / "input.txt").string() +
                " --seconds " + std::to_string(seconds) + " --seed 5 --now 2024-01-01T10:00:00 " + args,
            "SDL_AUDIODRIVER=dummy");
        EXPECT_EQ(run.status, 0) << run.All();
        EXPECT_EQ(run.All().find("no active UI object"), std::string::npos) << run.All();
        if (output) *output = run.All();
        const testsupport::ProgramRun dump =
            testsupport::RunProgram(TP_WARDROBE_PROGRAM, "--save-dir " + (dir / "save").string() + " --dump-save");
        EXPECT_EQ(dump.status, 0) << dump.All();
        return testsupport::ParseDump(dump.out);
    }
};

TEST_F(WardrobeProgramTest, FromHomeBuyAShellColourWearAHatAndGoHome) {
    Preset(300, {}, "0|5");
    std::string out;
    auto save = Play("",
                     "at 0.3 click WardrobeButton\n"
                     "at 1.8 click Wear5\n"
                     "at 2.0 click shell\n"
                     "at 2.2 click Property0\n"
                     "at 2.7 click Color3\n"
                     "at 2.9 click Yes\n"
                     "at 3.1 click Color3\n"
                     "at 3.3 click ExitButton\n",
                     6, &out);
    EXPECT_EQ(save["hat"], Int(5));
    EXPECT_EQ(save["Colorshell"], Int(3));
    EXPECT_EQ(save["shellcolor3"], Int(1));
    EXPECT_EQ(save["money"], Float("50"));
    EXPECT_EQ(save["ownedIDs"], String("0|5"));
    std::ifstream logFile(dir / "save" / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find(wardrobe::DebugLines::kLateStart), std::string::npos) << log;
}

TEST_F(WardrobeProgramTest, StartedInTheWardrobeWearAHatRecolourAndFindItInTheSave) {
    Preset(300, {{"headcolor2", 1}});
    auto save = Play("--scene 1",
                     "at 1.3 click Wear0\n"
                     "at 1.5 click head\n"
                     "at 1.7 click Property0\n"
                     "at 2.2 click Color2\n"
                     // Launched here the balance in play is 0 (the home scene loads it), so
                     // the colour is refused and the dialog stays.
                     "at 2.4 click Color5\n"
                     "at 2.6 click Yes\n"
                     "at 2.8 click No\n"
                     "at 3.0 click ExitButton\n",
                     5);
    EXPECT_EQ(save["hat"], Int(0));
    EXPECT_EQ(save["Colorhead"], Int(2));
    EXPECT_EQ(save["ownedIDs"], String("0"));
    EXPECT_EQ(save.count("headcolor5"), 0u);
    EXPECT_EQ(save["money"], Float("300"));
}

// The same with the mouse: taps at the controls' places on the 1080 x 1920 screen.
TEST_F(WardrobeProgramTest, WithTapsAtTheControlsPlaces) {
    Preset(0, {{"headcolor3", 1}}, "0|5");
    auto save = Play("--scene 1",
                     "at 1.3 tap 543 1624\n"  // the third hat card: wearable 5
                     "at 1.5 tap 100 640\n"   // the head control
                     "at 1.7 tap 122 286\n"   // its colour icon
                     "at 2.2 tap 533 286\n"   // colour 3
                     "at 2.4 tap 120 120\n",  // home
                     4);
    EXPECT_EQ(save["hat"], Int(5));
    EXPECT_EQ(save["Colorhead"], Int(3));
}

TEST_F(WardrobeProgramTest, TakingOffStoresMinusOne) {
    Preset(0, {{"hat", 0}});
    auto save = Play("--scene 1", "at 1.3 click TakeOff\n", 2);
    EXPECT_EQ(save["hat"], Int(-1));
}

// The free gift by the clock the command line sets: one the first visit, none on a later visit the
// same day, one again the next morning.
TEST_F(WardrobeProgramTest, TheFreeGiftIsOneADayByTheGamesClock) {
    Preset(0, {}, "0");
    const std::string gift = "at 0.3 click WardrobeButton\nat 1.9 click RandomItemButton\nat 2.2 click OkButton\n";
    auto owned = [](const std::map<std::string, testsupport::SavedValue>& save) {
        const std::string ids = save.at("ownedIDs").text;
        return std::count(ids.begin(), ids.end(), '|') + 1;
    };
    EXPECT_EQ(owned(Play("", gift, 3)), 2);
    EXPECT_EQ(owned(Play("--now 2024-01-01T18:00:00", "at 0.3 click WardrobeButton\nat 1.9 click RandomItemButton\n", 3)), 2);
    std::ifstream logFile(dir / "save" / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    // Pressed about two seconds after six in the evening.
    EXPECT_NE(log.find("daily gift: the next one in 5:59:5"), std::string::npos) << log;
    EXPECT_EQ(owned(Play("--now 2024-01-02T09:00:00", gift, 3)), 3);
}

}  // namespace
