// The climber driven through the program's command line, as a player would: drag the turtle,
// play until the run ends, turn the jackpot, Exit, and read the save back.
#include "platform/storage/SaveStore.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using testsupport::Float;
using testsupport::Int;
using testsupport::ParseDump;
using testsupport::ProgramRun;

struct ProgramFixture : ::testing::TestWithParam<const char*> {
    fs::path dir = fs::temp_directory_path() / ("climber-e2e-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
        // A home scene has saved the pet before the player opened the games list.
        auto store = engine::SaveStore::Open(dir / "save" / "save.db");
        store->SetFloat("money", 100.0f);
        store->SetFloat("happy", 50.0f);
        store->SetFloat("energy", 80.0f);
    }
    void TearDown() override { fs::remove_all(dir); }

    ProgramRun Play(const std::string& input, double seconds, int scene = 3) {
        const fs::path file = dir / "input.txt";
        std::ofstream(file) << input;
        const std::string program = GetParam();
        return testsupport::RunProgram(program, "--headless --save-dir '" + (dir / "save").string() + "' --scene " + std::to_string(scene) + " --seed 2 --input '" +
                                           file.string() + "' --seconds " + std::to_string(seconds) + " --dump-save",
                                       "SDL_AUDIODRIVER=dummy");
    }
};

TEST_P(ProgramFixture, PlayJackpotAndExitPayTheCoinsAndTenHappiness) {
    // Drag the turtle sideways once, then let it bounce until it falls; the run is over well
    // before 20 s with this seed.
    const ProgramRun r = Play("at 0.5 drag 540 1452 800 1452 1\nat 20 click JackpotButton\nat 29 click ExitButton\n", 31);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto save = ParseDump(r.out);
    ASSERT_TRUE(save.count("money")) << r.out;
    const float money = save.at("money").AsFloat();
    // At least one coin, multiplied by at least 2.
    EXPECT_GE(money, 102.0f) << "the run's coins, after the jackpot, are paid in";
    EXPECT_EQ(save.at("happy"), Float("60"));
    ASSERT_TRUE(save.count("JumpUp"));
    EXPECT_GT(save.at("JumpUp").AsFloat(), 5.0f);
    EXPECT_EQ(r.err.find("to click"), std::string::npos) << "every click found its button:\n" << r.err;
}

TEST_P(ProgramFixture, LeavingWithoutGameOverPaysNothing) {
    // Exit lives on the game-over panel only: mid-run the click finds no button, and the back
    // key leaves unpaid.
    const ProgramRun r = Play("at 0.5 drag 540 1452 800 1452 1\nat 2 key Escape\n", 3);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto save = ParseDump(r.out);
    EXPECT_EQ(save.at("money"), Float("100"));
    EXPECT_EQ(save.at("happy"), Float("50"));
}

// From the home scene's games list, as a player starts it: the games room's menu, the climber's
// button (build index 3), a run, the jackpot and Exit back home, which pays in.
TEST_P(ProgramFixture, TheGamesListStartsTheClimberAndExitPaysBackHome) {
    engine::SaveStore::Open(dir / "save" / "save.db")->SetInt("RoomID", 3);
    const ProgramRun r = Play("at 0.3 click OpenButton\n"
                              "at 0.6 click Game3\n"
                              "at 1.2 drag 540 1452 800 1452 1\n"
                              "at 21 click JackpotButton\n"
                              "at 30 click ExitButton\n",
                              32, 0);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("to click"), std::string::npos) << "every click found its button:\n" << r.err;
    const auto save = ParseDump(r.out);
    ASSERT_TRUE(save.count("JumpUp")) << "the climber was played";
    EXPECT_GE(save.at("money").AsFloat(), 102.0f) << "at least one coin, doubled at least";
    // 10 more happiness, less what the home scene's few seconds since have taken.
    EXPECT_NEAR(save.at("happy").AsFloat(), 60.0f, 0.1f);
    EXPECT_EQ(save.at("RoomID"), Int(3)) << "back home, in the games room";
}

TEST_P(ProgramFixture, TooTiredTheClimberDoesNotStart) {
    {
        auto store = engine::SaveStore::Open(dir / "save" / "save.db");
        store->SetInt("RoomID", 3);
        store->SetFloat("energy", 10.0f);
    }
    const ProgramRun r = Play("at 0.3 click OpenButton\n"
                              "at 0.6 click Game3\n"
                              "at 1.2 click CloseButton\n"
                              "at 1.5 click RoomLeft\n",
                              3, 0);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("to click"), std::string::npos) << "still home: the menu and the arrows answer:\n" << r.err;
    const auto save = ParseDump(r.out);
    EXPECT_FALSE(save.count("JumpUp"));
    EXPECT_EQ(save.at("RoomID"), Int(2));
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramFixture, ::testing::Values(TP_TURTLE_PET),
                         [](const auto&) { return std::string("TurtlePet"); });

}  // namespace
