// The phone's back key after a real move, in every minigame, through the program's command line:
// the first press shows the game-over panel (its jackpot and Restart still there to press), a
// second goes home, and the run is paid once. A press that comes just after the run ended by
// itself lands on the panel too.
#include "MinigameProgram.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using testsupport::Float;
using testsupport::ParseDump;
using testsupport::ProgramRun;

struct Case {
    const char* what;
    int scene;
    int seed;
    std::string move;  // a player's first moves; the back key follows at `back`
    double back;
};

std::string At(double t, const std::string& action) {
    std::ostringstream out;
    out << "at " << t << ' ' << action << '\n';
    return out.str();
}

struct BackKeyProgram : ::testing::Test, MinigameProgram {
    BackKeyProgram() : MinigameProgram("back-key-e2e") {}
};

TEST_F(BackKeyProgram, AfterARealMoveTheFirstPressShowsThePanelAndTheSecondGoesHomePaidOnce) {
    const Case cases[] = {
        {"food catch: the turtle dragged", 2, 2, "at 0.5 drag 540 1700 560 1700 1\n", 6},
        {"climber: the turtle held on its ledge", 3, 2, "at 0.5 down 540 1452\nat 0.7 move 545 1452\n", 8.5},
        {"skate: started and a jump", 4, 2, "at 0.5 click StartButton\nat 1 key Space\n", 1.6},
        {"dinghy: a hop, the run still on", 5, 1, "at 1 tap 270 1700\nat 2 tap 270 1700\n", 3},
        // The hop lands in a gap: the turtle is in the water at 2.3 s, as the player reaches for back.
        {"dinghy: a hop into the water just before", 5, 2, "at 1 tap 270 1700\nat 2 tap 270 1700\n", 3},
        {"tiles: started and three taps", 6, 2, "at 0.5 click StartButton\nat 1 tap 291 751\nat 1.5 tap 789 751\nat 2 tap 291 1249\n", 2.2},
        {"jet: five flaps", 7, 2, "at 0.5 key Space\nat 0.8 key Space\nat 1.1 key Space\nat 1.4 key Space\nat 1.7 key Space\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshSave();
        const ProgramRun restart =
            RunGame(TP_TURTLE_PET, c.move + At(c.back, "key Escape") + At(c.back + 1, "click RestartButton"), c.back + 1.5,
                    c.scene, c.seed);
        FreshSave();
        const ProgramRun home = RunGame(TP_TURTLE_PET,
                                        c.move + At(c.back, "key Escape") + At(c.back + 1, "key Escape") +
                                            At(c.back + 1.5, "key Escape"),
                                        c.back + 2.5, c.scene, c.seed);
        ASSERT_EQ(restart.status, 0) << restart.err;
        ASSERT_EQ(home.status, 0) << home.err;

        const auto again = ParseDump(restart.out), left = ParseDump(home.out);
        EXPECT_EQ(restart.err.find("to click"), std::string::npos) << "the panel showed after the first press:\n" << restart.err;
        EXPECT_EQ(again.at("happy"), Float("60")) << "Restart paid the run once";
        EXPECT_EQ(again.count("sysString"), 0u) << "Restart stayed in the minigame";

        EXPECT_EQ(left.count("sysString"), 1u) << "the second press went home";
        EXPECT_NEAR(left.at("happy").AsFloat(), 60.0f, 0.2f) << "paid once, however often back was pressed";
        EXPECT_EQ(left.at("money"), again.at("money")) << "the same coins, whichever way the panel was left";
    }
}

}  // namespace
