// The dinghy hop driven through the program's command line, as a player would: taps on the two
// halves of the screen and the arrow keys, the jackpot, Exit, Restart and the back key, with the
// save read back.
#include "MinigameProgram.h"
#include "platform/storage/SaveStore.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using testsupport::Float;
using testsupport::Int;
using testsupport::ParseDump;
using testsupport::ProgramRun;

struct DinghyProgram : ::testing::TestWithParam<const char*>, MinigameProgram {
    DinghyProgram() : MinigameProgram("dinghy-e2e") {}
    ProgramRun Play(const std::string& input, double seconds, int scene = 5, int seed = 2) {
        return RunGame(GetParam(), input, seconds, scene, seed);
    }
};

// Taps at a steady beat on the left half, with a right-half tap and the arrow keys among them:
// whatever the row holds, the run ends by a fall or by the bar running dry within 12 s.
const char* kBeat =
    "at 0.5 tap 270 1200\n"
    "at 1.0 tap 270 1200\n"
    "at 1.6 tap 810 1200\n"
    "at 2.2 key Left\n"
    "at 2.8 key Right\n"
    "at 3.4 tap 270 1200\n"
    "at 4.0 tap 810 1200\n";

TEST_P(DinghyProgram, ARunThenTheJackpotAndExitPayTheCoinsAndTenHappiness) {
    const ProgramRun r = Play(std::string(kBeat) + "at 13 click JackpotButton\nat 18.5 click AdClose\nat 26 click ExitButton\n", 27);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("to click"), std::string::npos) << "every click found its button:\n" << r.err;
    const auto save = ParseDump(r.out);
    ASSERT_TRUE(save.count("Dinghy")) << r.out;
    EXPECT_GE(save.at("Dinghy").AsFloat(), 1.0f) << "at least the first hop scored";
    EXPECT_GE(save.at("money").AsFloat(), 100.0f);
    EXPECT_EQ(save.at("happy"), Float("60"));
}

TEST_P(DinghyProgram, TheSameSeedAndTapsGiveTheSameRunBitForBit) {
    const std::string input = std::string(kBeat) + "at 13 click JackpotButton\nat 18.5 click AdClose\nat 26 click RestartButton\n";
    const ProgramRun first = Play(input, 27);
    ASSERT_EQ(first.status, 0) << first.err;
    FreshSave();  // the same save to start from
    const ProgramRun second = Play(input, 27);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(first.out, second.out);
    const auto save = ParseDump(first.out);
    ASSERT_TRUE(save.count("Dinghy"));
    EXPECT_EQ(save.at("happy"), Float("60")) << "Restart paid the run once";
}

TEST_P(DinghyProgram, TheBackKeyEndsARunAndThenLeavesAsExitDoes) {
    struct Case {
        const char* what;
        const char* input;
        const char* happy;
    };
    const Case cases[] = {
        {"during a run, then on the panel", "at 0.5 tap 270 1200\nat 1.0 tap 270 1200\nat 2 key Escape\nat 3 key Escape\n", "60"},
        {"before the first tap: nothing to pay", "at 1 key Escape\n", "50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshSave();
        const ProgramRun r = Play(c.input, 4);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto save = ParseDump(r.out);
        EXPECT_EQ(save.at("happy"), Float(c.happy));
    }
}

// From the home scene's games list, as a player starts it: the games room's menu, the hop's
// button (build index 5), a run, and Exit back home, which pays in.
TEST_P(DinghyProgram, TheGamesListStartsTheHopAndExitPaysBackHome) {
    engine::SaveStore::Open(dir / "save" / "save.db")->SetInt("RoomID", 3);
    const ProgramRun r = Play("at 0.3 click OpenButton\n"
                              "at 0.6 click Game5\n"
                              "at 1.2 tap 270 1200\n"
                              "at 1.7 tap 270 1200\n"
                              "at 14 click ExitButton\n",
                              16, 0);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("to click"), std::string::npos) << "every click found its button:\n" << r.err;
    const auto save = ParseDump(r.out);
    ASSERT_TRUE(save.count("Dinghy")) << "the hop was played";
    EXPECT_NEAR(save.at("happy").AsFloat(), 60.0f, 0.1f);
    EXPECT_EQ(save.at("RoomID"), Int(3)) << "back home, in the games room";
}

INSTANTIATE_TEST_SUITE_P(Programs, DinghyProgram, ::testing::Values(TP_TURTLE_PET),
                         [](const auto&) { return std::string("TurtlePet"); });

}  // namespace
