// The jet driven through the program's command line, as a player would: from the games list,
// flying by taps, clicks and Space, crashing, the jackpot, Exit and the save read back.
#include "JetFixture.h"
#include "MinigameProgram.h"
#include "platform/storage/SaveStore.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using testsupport::Float;
using testsupport::Int;
using testsupport::ParseDump;
using testsupport::ProgramRun;

struct JetProgram : ::testing::Test, MinigameProgram {
    JetProgram() : MinigameProgram("jet-e2e") {}
    ProgramRun Play(const std::string& input, double seconds, int scene = 7, int seed = 2, const std::string& save = "save") {
        return RunGame(TP_TURTLE_PET, input, seconds, scene, seed, save);
    }
    static bool AllClicksFound(const ProgramRun& r) { return r.err.find("to click") == std::string::npos; }
};

// Every way to press keeps the turtle up: pressed every 0.3 s it is still flying at 3.5 s, so the
// game-over panel's Exit is not there to click; left alone after that it soon falls and crashes,
// and Exit pays the visit's 10 happiness.
TEST_F(JetProgram, TapsClicksAndSpaceAllFly) {
    struct Case {
        const char* what;
        const char* press;  // an input line's action, without its time
    };
    const Case cases[] = {{"a tap", "tap 540 600"}, {"Space", "key Space"}, {"a press held and let go", "down 540 600"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string input;
        for (int i = 0; i < 10; ++i) {
            const double at = 0.5 + 0.3 * i;
            input += "at " + std::to_string(at) + " " + c.press + "\n";
        }
        if (std::string(c.press).rfind("down", 0) == 0)
            for (int i = 0; i < 10; ++i) input += "at " + std::to_string(0.6 + 0.3 * i) + " up 540 600\n";
        const auto exitLine = std::count(input.begin(), input.end(), '\n') + 1;
        input += "at 3.5 click ExitButton\nat 7 click ExitButton\n";
        const ProgramRun r = Play(input, 8);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("line " + std::to_string(exitLine)), std::string::npos) << "still flying at 3.5 s:\n" << r.err;
        const auto save = ParseDump(r.out);
        EXPECT_EQ(save.at("happy"), Float("60")) << "crashed, then paid by Exit";
        fs::remove_all(dir / "save" / "save.db");
        FreshSave();
    }
}

// From the home scene's games list, as a player starts it, to Exit back home.
TEST_F(JetProgram, TheGamesListStartsTheJetAndExitGoesBackHome) {
    engine::SaveStore::Open(dir / "save" / "save.db")->SetInt("RoomID", 3);
    const ProgramRun r = Play("at 0.3 click OpenButton\n"
                              "at 0.6 click Game7\n"
                              "at 1.5 key Space\n"
                              "at 6 click JackpotButton\n"
                              "at 11.5 click AdClose\n"
                              "at 19 click ExitButton\n",
                              21, 0);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(AllClicksFound(r)) << r.err;
    const auto save = ParseDump(r.out);
    EXPECT_NEAR(save.at("happy").AsFloat(), 60.0f, 0.1f);
    EXPECT_EQ(save.at("money"), Float("100")) << "a run without a wall passed earns nothing, jackpot or not";
    EXPECT_EQ(save.count("TurtleJet"), 0u) << "and a score of 0 is no best score";
    EXPECT_EQ(save.at("RoomID"), Int(3)) << "back home, in the games room";
}

// The back key never throws a run's pay away: mid-flight it ends the run and shows the panel, on
// the panel it leaves as Exit does, paying the visit's happiness once.
TEST_F(JetProgram, BackEndsTheFlightThenLeavesPaid) {
    std::string input;
    for (int i = 0; i < 10; ++i) input += "at " + std::to_string(0.5 + 0.3 * i) + " key Space\n";
    input += "at 2 key Escape\nat 2.5 key Escape\nat 3 key Escape\n";
    const ProgramRun r = Play(input, 4);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto save = ParseDump(r.out);
    EXPECT_EQ(save.at("happy"), Float("60"));
    EXPECT_EQ(save.at("money"), Float("100"));
}

TEST_F(JetProgram, TooTiredTheJetDoesNotStart) {
    {
        auto store = engine::SaveStore::Open(dir / "save" / "save.db");
        store->SetInt("RoomID", 3);
        store->SetFloat("energy", 10.0f);
    }
    const ProgramRun r = Play("at 0.3 click OpenButton\n"
                              "at 0.6 click Game7\n"
                              "at 1.2 key Space\n"
                              "at 3 click CloseButton\n",
                              4, 0);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(AllClicksFound(r)) << "still home, where the menu closes:\n" << r.err;
    EXPECT_EQ(ParseDump(r.out).count("TurtleJet"), 0u);
}

// A flight recorded from the human-limited player inside a test world, as an input file of its
// taps, and played back twice through the program with the same seed: both runs and the recording
// end with the same score, to the point. JET_FLIGHT_OUT=FILE keeps the input file (the screenshot
// script flies it).
TEST_F(JetProgram, TheSameSeedAndTapsGiveTheSameRunInTheProgram) {
    constexpr std::uint32_t kSeed = 4;
    JetFlight flight;
    {
        JetWorld world;
        flight = FlyJet(world, kSeed, HumanLimits::Human(), 200.0);
    }
    ASSERT_TRUE(flight.crashed);
    const float score = flight.score;
    const double crashedAt = flight.endedAt;
    std::string input;
    for (const std::string& line : flight.input) input += line + "\n";
    ASSERT_GE(score, 5.0f);
    if (const char* keep = std::getenv("JET_FLIGHT_OUT")) std::ofstream(keep) << "# crashed at " << crashedAt << "\n" << input;
    const double seconds = crashedAt + 2.0;
    const ProgramRun a = Play(input, seconds, 7, kSeed);
    FreshSave();
    const ProgramRun b = Play(input, seconds, 7, kSeed);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(a.out, b.out) << "the whole save, bit for bit";
    const auto save = ParseDump(a.out);
    ASSERT_TRUE(save.count("TurtleJet")) << a.out;
    EXPECT_EQ(save.at("TurtleJet").AsFloat(), score);
}

}  // namespace
