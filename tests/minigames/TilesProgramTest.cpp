// The tile game driven through the program's command line, as a player would: start it from the
// games list or open it directly, tap the board until the time is up, turn the jackpot, Exit,
// and read the save back.
#include "platform/storage/SaveStore.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using testsupport::ParseDump;
using testsupport::ProgramRun;

// Blind taps over the first level's four tiles (the 2 x 2 board's cell centres, from the top
// left of the screen), one every half second from `from` for `seconds`.
std::string BoardTaps(double from, double seconds) {
    const int xs[] = {291, 789}, ys[] = {751, 1249};
    std::ostringstream out;
    int i = 0;
    for (double t = from; t < from + seconds; t += 0.5, ++i)
        out << "at " << t << " tap " << xs[i % 2] << ' ' << ys[(i / 2) % 2] << '\n';
    return out.str();
}

struct TilesProgram : ::testing::TestWithParam<const char*> {
    fs::path dir = testsupport::ScratchDir(std::string("tiles-e2e-") +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
        auto store = engine::SaveStore::Open(dir / "save" / "save.db");
        store->SetFloat("money", 100.0f);
        store->SetFloat("happy", 50.0f);
        store->SetFloat("energy", 80.0f);
    }
    void TearDown() override { fs::remove_all(dir); }

    ProgramRun Play(const std::string& input, double seconds, int scene = 6) {
        const fs::path file = dir / "input.txt";
        std::ofstream(file) << input;
        return testsupport::RunProgram(GetParam(),
                                       "--headless --save-dir '" + (dir / "save").string() + "' --scene " + std::to_string(scene) +
                                           " --seed 6 --input '" + file.string() + "' --seconds " + std::to_string(seconds) +
                                           " --dump-save",
                                       "SDL_AUDIODRIVER=dummy");
    }
};

// The run ends by the clock well before 16 s: ten seconds at most, less for every wrong tap. With
// this seed three of the blind taps find an angry face.
const std::string kRun = "at 0.5 click StartButton\n" + BoardTaps(1.0, 3.0) + "at 16 click JackpotButton\nat 21.5 click AdClose\nat 30 click ExitButton\n";

TEST_P(TilesProgram, ARunJackpotAndExitPayTheCoinsAndTenHappiness) {
    const ProgramRun r = Play(kRun, 32);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("to click"), std::string::npos) << "every click found its button:\n" << r.err;
    const auto save = ParseDump(r.out);
    ASSERT_TRUE(save.count("Tiles")) << r.out;
    const float best = save.at("Tiles").AsFloat();
    EXPECT_GE(best, 1.0f) << "some blind taps hit angry faces";
    // Two coins a right tap, doubled at least by the jackpot.
    EXPECT_GE(save.at("money").AsFloat(), 100.0f + 4.0f * best);
    EXPECT_EQ(save.at("happy"), testsupport::Float("60"));
}

TEST_P(TilesProgram, TheSameSeedAndTapsGiveTheSameRun) {
    const ProgramRun first = Play(kRun, 32);
    SetUp();
    const ProgramRun second = Play(kRun, 32);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    const auto a = ParseDump(first.out), b = ParseDump(second.out);
    for (const char* key : {"Tiles", "money", "happy"}) {
        ASSERT_TRUE(a.count(key)) << key;
        EXPECT_EQ(a.at(key), b.at(key)) << key;
    }
}

// The phone's back button never loses a run's pay: mid-run it ends the run, and on the end panel
// it leaves as Exit does, paying once however often it is pressed.
TEST_P(TilesProgram, TheBackKeyEndsARunThenLeavesPayingOnceAsExitDoes) {
    // Three blind taps cost at most 6 of the 10 seconds: the run is still on at 2.2 s.
    const std::string run = "at 0.5 click StartButton\n" + BoardTaps(1.0, 1.5) + "at 2.2 key Escape\n";
    const ProgramRun once = Play(run, 3);
    SetUp();
    const ProgramRun exit = Play(run + "at 3 click ExitButton\n", 4);
    SetUp();
    const ProgramRun back = Play(run + "at 3 key Escape\nat 3.5 key Escape\n", 4);
    for (const ProgramRun* r : {&once, &exit, &back}) ASSERT_EQ(r->status, 0) << r->err;
    const auto kept = ParseDump(once.out), paid = ParseDump(exit.out), paidByBack = ParseDump(back.out);
    EXPECT_EQ(kept.at("money"), testsupport::Float("100")) << "nothing is paid before the player chooses";
    EXPECT_EQ(kept.at("happy"), testsupport::Float("50"));
    EXPECT_EQ(exit.err.find("to click"), std::string::npos) << "the end panel showed after the first Escape:\n" << exit.err;
    EXPECT_EQ(paid.at("happy"), testsupport::Float("60"));
    EXPECT_EQ(paidByBack.at("happy"), testsupport::Float("60")) << "paid once, not once a press";
    EXPECT_EQ(paidByBack.at("money"), paid.at("money"));
}

// From the home scene's games list (position 4, build index 6), as a player starts it, and not
// at all for a turtle too tired to play.
TEST_P(TilesProgram, TheGamesListStartsTheTilesOnlyForARestedTurtle) {
    for (float energy : {80.0f, 10.0f}) {
        SCOPED_TRACE(energy);
        SetUp();
        {
            auto store = engine::SaveStore::Open(dir / "save" / "save.db");
            store->SetInt("RoomID", 3);
            store->SetFloat("energy", energy);
        }
        const ProgramRun r = Play("at 0.3 click OpenButton\nat 0.6 click Game6\nat 1.2 click StartButton\n" + BoardTaps(1.5, 3.0) +
                                      "at 17 click ExitButton\n",
                                  19, 0);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto save = ParseDump(r.out);
        if (energy > 10.0f) {
            EXPECT_EQ(r.err.find("to click"), std::string::npos) << r.err;
            ASSERT_TRUE(save.count("Tiles")) << "the tiles were played";
            EXPECT_EQ(save.at("RoomID"), testsupport::Int(3)) << "back home, in the games room";
        } else {
            EXPECT_FALSE(save.count("Tiles"));
            EXPECT_NE(r.err.find("\"StartButton\""), std::string::npos) << "still home: no tiles to start";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, TilesProgram, ::testing::Values(TP_TURTLE_PET),
                         [](const auto&) { return std::string("TurtlePet"); });

}  // namespace
