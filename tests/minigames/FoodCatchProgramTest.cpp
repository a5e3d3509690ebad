// The food catch driven through the program's command line, as a player would: drag the turtle,
// play until the soap ends the run, turn the jackpot, leave, and read the save back.
#include "platform/storage/SaveStore.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using testsupport::Float;
using testsupport::ParseDump;
using testsupport::ProgramRun;

// With seed 1, a turtle held still in the middle catches a few foods and coins and meets a soap
// before 30 s.
constexpr const char* kHeldStill = "at 0.5 drag 540 1700 560 1700 1\n";

struct FoodCatchProgram : ::testing::TestWithParam<const char*> {
    fs::path dir = fs::temp_directory_path() / ("foodcatch-e2e-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        fs::remove_all(dir);
        FreshSave("save");
    }
    // A home scene has saved the pet before the player opened the games list.
    void FreshSave(const std::string& save) {
        fs::create_directories(dir / save);
        auto store = engine::SaveStore::Open(dir / save / "save.db");
        store->SetFloat("money", 100.0f);
        store->SetFloat("happy", 50.0f);
        store->SetFloat("energy", 80.0f);
    }
    void TearDown() override { fs::remove_all(dir); }

    ProgramRun Play(const std::string& input, double seconds, int scene = 2, const std::string& save = "save") {
        const fs::path file = dir / "input.txt";
        std::ofstream(file) << input;
        return testsupport::RunProgram(GetParam(),
                                       "--headless --save-dir '" + (dir / save).string() + "' --scene " + std::to_string(scene) +
                                           " --seed 1 --input '" + file.string() + "' --seconds " + std::to_string(seconds) +
                                           " --dump-save",
                                       "SDL_AUDIODRIVER=dummy");
    }
};

TEST_P(FoodCatchProgram, ARunTheJackpotAndExitPayTheCoinsAndTenHappiness) {
    const ProgramRun r = Play(std::string(kHeldStill) + "at 30 click JackpotButton\nat 35.5 click AdClose\nat 44 click ExitButton\n", 46);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("to click"), std::string::npos) << "the game-over panel was up for both clicks:\n" << r.err;
    const auto save = ParseDump(r.out);
    ASSERT_TRUE(save.count("FoodCatch")) << r.out;
    EXPECT_GT(save.at("FoodCatch").AsFloat(), 0.0f) << "the run's score is the best so far";
    EXPECT_GE(save.at("money").AsFloat(), 102.0f) << "the run's coins, at least doubled, are paid in";
    EXPECT_EQ(save.at("happy"), Float("60"));
}

// Restart pays too, and brings a fresh run of the same scene that waits for the player again.
TEST_P(FoodCatchProgram, RestartPaysAndTheNewRunWaitsForTheFirstDrag) {
    const ProgramRun r = Play(std::string(kHeldStill) + "at 30 click RestartButton\nat 40 click StartRankingButton\n", 41);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("to click"), std::string::npos) << "the new run shows its start hint:\n" << r.err;
    const auto save = ParseDump(r.out);
    EXPECT_EQ(save.at("happy"), Float("60"));
    EXPECT_GT(save.at("FoodCatch").AsFloat(), 0.0f);
}

TEST_P(FoodCatchProgram, TheSameSeedAndInputGiveTheSameRunBitForBit) {
    const std::string input = std::string(kHeldStill) + "at 3 drag 560 1700 300 1700 2\nat 8 drag 300 1700 900 1700 3\n" +
                              "at 30 click JackpotButton\nat 35.5 click AdClose\nat 44 click ExitButton\n";
    FreshSave("again");
    const ProgramRun a = Play(input, 46);
    const ProgramRun b = Play(input, 46, 2, "again");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    const auto sa = ParseDump(a.out), sb = ParseDump(b.out);
    ASSERT_TRUE(sa.count("FoodCatch"));
    for (const char* key : {"FoodCatch", "money", "happy"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(sb.count(key));
        EXPECT_EQ(sa.at(key), sb.at(key));
    }
}

// The phone's back button never loses a run's pay: mid-run it ends the run and the panel shows;
// then Exit or the back key again pays once.
TEST_P(FoodCatchProgram, TheBackKeyEndsARunThenLeavesPayingOnceAsExitDoes) {
    const ProgramRun once = Play(std::string(kHeldStill) + "at 6 key Escape\n", 7);
    ASSERT_EQ(once.status, 0) << once.err;
    const auto unpaid = ParseDump(once.out);
    EXPECT_EQ(unpaid.at("money"), Float("100")) << "nothing is paid before the player chooses";
    EXPECT_EQ(unpaid.at("happy"), Float("50"));

    SetUp();
    const ProgramRun exit = Play(std::string(kHeldStill) + "at 6 key Escape\nat 7 click ExitButton\n", 8);
    SetUp();
    const ProgramRun back = Play(std::string(kHeldStill) + "at 6 key Escape\nat 7 key Escape\nat 7.5 key Escape\n", 8);
    ASSERT_EQ(exit.status, 0) << exit.err;
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(exit.err.find("to click"), std::string::npos) << "the panel showed after the first Escape:\n" << exit.err;
    const auto paid = ParseDump(exit.out), paidByBack = ParseDump(back.out);
    EXPECT_EQ(paid.at("happy"), Float("60"));
    EXPECT_EQ(paidByBack.at("happy"), Float("60")) << "paid once, not once a press";
    EXPECT_EQ(paidByBack.at("money"), paid.at("money"));
}

// From the home scene, as a player starts it: the games room's menu, the food catch's button
// (build index 2), a run, and Exit back home, which pays in.
TEST_P(FoodCatchProgram, TheGamesListStartsTheFoodCatchAndExitComesBackHome) {
    engine::SaveStore::Open(dir / "save" / "save.db")->SetInt("RoomID", 3);
    const ProgramRun r = Play("at 0.3 click OpenButton\n"
                              "at 0.6 click Game2\n"
                              "at 1.2 drag 540 1700 560 1700 1\n"
                              "at 45 click ExitButton\n",
                              47, 0);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("to click"), std::string::npos) << "every click found its button:\n" << r.err;
    const auto save = ParseDump(r.out);
    ASSERT_TRUE(save.count("FoodCatch")) << "the food catch was played to its end";
    EXPECT_NEAR(save.at("happy").AsFloat(), 60.0f, 0.1f);
    EXPECT_EQ(save.at("RoomID"), testsupport::Int(3)) << "back home, in the games room";
}

INSTANTIATE_TEST_SUITE_P(Programs, FoodCatchProgram, ::testing::Values(TP_TURTLE_PET),
                         [](const auto&) { return std::string("TurtlePet"); });

}  // namespace
