// The home scene played through turtle-pet's command line, as a player would with the mouse:
// the save afterwards tells what happened.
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
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

using testsupport::Float;
using testsupport::Int;
using testsupport::String;

struct Outcome {
    int status = -1;
    std::string out;
};

Outcome Program(const std::string& args) {
    const testsupport::ProgramRun r = testsupport::RunProgram(TP_HOME_PROGRAM, args, "SDL_AUDIODRIVER=dummy");
    return {r.status, r.All()};
}

// Where things are on the 1080 x 1920 screen (pixels from the top-left corner).
constexpr const char* kItemRest = "880 1500";
constexpr const char* kMouth = "540 1201";
constexpr const char* kAway = "200 500";

struct HomeProgramTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("tp-home-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    HomeProgramTest() {
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
    }
    ~HomeProgramTest() override { fs::remove_all(dir); }

    // A game saved a moment before the run starts, so no time passes offline.
    void Preset(const std::map<std::string, float>& floats, const std::map<std::string, int>& ints = {}) {
        auto store = engine::SaveStore::Open(dir / "save" / "save.db");
        const std::map<std::string, float> base = {{"hunger", 50}, {"health", 50}, {"happy", 50}, {"energy", 50},
                                                   {"money", 100}, {"experience", 0}};
        for (const auto& [k, v] : base) store->SetFloat(k, v);
        for (const auto& [k, v] : floats) store->SetFloat(k, v);
        store->SetInt("lvl", 1);
        for (const auto& [k, v] : ints) store->SetInt(k, v);
        store->SetString("sysString", "-8584975036854775808");  // 2024-01-01T10:00:00
    }
    // Plays the input lines for `seconds` and returns the save as key -> value text.
    std::map<std::string, testsupport::SavedValue> Play(const std::string& input, double seconds = 9) {
        std::ofstream(dir / "input.txt") << input;
        const Outcome run = Program("--headless --save-dir " + (dir / "save").string() + " --input " +
                                (dir / "input.txt").string() + " --seconds " + std::to_string(seconds) +
                                " --seed 5 --now 2024-01-01T10:00:00");
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out.find("no active UI object"), std::string::npos) << run.out;
        const Outcome dump = Program("--save-dir " + (dir / "save").string() + " --dump-save");
        EXPECT_EQ(dump.status, 0) << dump.out;
        return testsupport::ParseDump(dump.out);
    }
    static std::string BuyFirstFruitAndPickIt() {
        return "at 0.3 click OpenButton\n"
               "at 0.6 click ShopButton\n"
               "at 0.9 click Category0\n"
               "at 1.3 click fruit0\n"
               "at 1.6 click BackButton\n"
               "at 1.9 click BackButton\n"
               "at 2.3 click fruit0\n"
               "at 2.5 click CloseButton\n";
    }
};

TEST_F(HomeProgramTest, BuyPickAndFeedAnApple) {
    const auto save = Play(BuyFirstFruitAndPickIt() + "at 2.8 drag " + kItemRest + " " + kMouth + " 0.6\n");
    EXPECT_EQ(save.at("fruit0"), Int(0));  // bought one, ate it
    EXPECT_EQ(save.at("money"), Float("96"));  // a fresh game's 100, less the apple's 4
    EXPECT_EQ(save.at("hunger"), Float("60"));
    EXPECT_EQ(save.at("health"), Float("52"));
    EXPECT_EQ(save.at("experience"), Float("3"));
    EXPECT_EQ(save.at("stains"), Float("0.1"));
}

TEST_F(HomeProgramTest, AnAppleDroppedAwayFromTheMouthIsKept) {
    const auto save = Play(BuyFirstFruitAndPickIt() + "at 2.8 drag " + kItemRest + " " + kAway + " 0.6\n");
    EXPECT_EQ(save.at("fruit0"), Int(1));
    EXPECT_EQ(save.at("hunger"), Float("50"));
    EXPECT_EQ(save.at("experience"), Float("0"));
}

TEST_F(HomeProgramTest, TheLampPutsTheTurtleToBedAndTheSunWakesIt) {
    Preset({}, {{"RoomID", 2}, {"lamp0", 1}});
    const auto asleep = Play("at 0.3 click OpenButton\n"
                             "at 0.7 click lamp0\n"
                             "at 0.9 click CloseButton\n"
                             "at 1.2 drag " + std::string(kItemRest) + " " + kAway + " 0.4\n");
    EXPECT_EQ(asleep.at("Sleeping"), Int(1));
    EXPECT_EQ(asleep.at("lamp0"), Int(0));
    EXPECT_NEAR(asleep.at("energy").AsFloat(), 80.0f, 0.01f);  // 50 and the lamp's 30
    const auto awake = Play("at 0.5 click WakeUpButton\n", 1);
    EXPECT_EQ(awake.at("Sleeping"), Int(0));
}

TEST_F(HomeProgramTest, TheArrowsChangeRoomsAndTheRoomIsKept) {
    const auto save = Play("at 0.3 click RoomRight\n"
                           "at 0.6 click RoomRight\n"
                           "at 0.9 click RoomRight\n"
                           "at 1.2 click RoomLeft\n",
                           2);
    EXPECT_EQ(save.at("RoomID"), Int(2));
    EXPECT_EQ(save.at("firstRun"), Int(1));
}

// The menu opened in one room is put away by the arrows, so the last room's list can neither
// sell nor feed anything in the next one; reopened, it lists the new room's items.
TEST_F(HomeProgramTest, TheArrowsPutTheMenuAway) {
    Preset({}, {{"fruit0", 1}, {"soap0", 1}});
    std::ofstream(dir / "input.txt") << "at 0.3 click OpenButton\n"
                                        "at 0.7 click RoomRight\n"
                                        "at 1.1 click fruit0\n"
                                        "at 1.3 click OpenButton\n"
                                        "at 1.7 click soap0\n";
    const Outcome run = Program("--headless --save-dir " + (dir / "save").string() + " --input " +
                                (dir / "input.txt").string() + " --seconds 2.5 --seed 5 --now 2024-01-01T10:00:00");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("no active UI object named \"fruit0\""), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("no active UI object named \"soap0\""), std::string::npos) << run.out;
}

TEST_F(HomeProgramTest, AMealThatFillsTheLevelPaysTheBonusAndWinsAWearable) {
    Preset({{"experience", 98}}, {{"fruit0", 1}});
    const auto save = Play("at 0.3 click OpenButton\n"
                           "at 0.7 click fruit0\n"
                           "at 0.9 click CloseButton\n"
                           "at 1.2 drag " + std::string(kItemRest) + " " + kMouth + " 0.6\n");
    EXPECT_EQ(save.at("lvl"), Int(2));
    EXPECT_EQ(save.at("experience"), Float("0"));
    EXPECT_EQ(save.at("money"), Float("130"));  // 100 and 15 coins per level reached
    ASSERT_TRUE(save.count("ownedIDs"));
    EXPECT_EQ(save.at("ownedIDs").type, "string");
    EXPECT_EQ(save.at("ownedIDs").text.rfind("0|", 0), 0u) << save.at("ownedIDs").text;
    EXPECT_GT(save.at("ownedIDs").text.size(), 2u);
}

// The fridge emptied through its button: once the last apple is eaten its button is gone from
// the open list, so pressing it again finds nothing, and a second drag feeds nothing.
TEST_F(HomeProgramTest, TheLastAppleEatenItsFridgeButtonGoesAndNothingMoreIsFed) {
    Preset({}, {{"fruit0", 1}, {"vege1", 1}});
    std::ofstream(dir / "input.txt") << "at 0.3 click OpenButton\n"
                                        "at 0.7 click fruit0\n"
                                        "at 1.0 drag " << kItemRest << " " << kMouth << " 0.6\n"
                                        "at 2.0 click fruit0\n"
                                        "at 2.3 drag " << kItemRest << " " << kMouth << " 0.6\n";
    const Outcome run = Program("--headless --save-dir " + (dir / "save").string() + " --input " +
                                (dir / "input.txt").string() + " --seconds 3.5 --seed 5 --now 2024-01-01T10:00:00");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("no active UI object named \"fruit0\""), std::string::npos) << run.out;
    const auto save = testsupport::ParseDump(Program("--save-dir " + (dir / "save").string() + " --dump-save").out);
    EXPECT_EQ(save.at("fruit0"), Int(0));
    // The second drag held the next item in the room's order: the carrot, which was eaten.
    EXPECT_EQ(save.at("vege1"), Int(0));
    EXPECT_NEAR(save.at("hunger").AsFloat(), 71.0f, 0.01f);  // 50, the apple's 10 and the carrot's 11
    EXPECT_EQ(save.at("experience"), Float("7"));
}

// With every wearable owned a level-up still opens its panel, showing the coins it paid, and the
// panel's button closes it.
TEST_F(HomeProgramTest, WithEveryWearableOwnedTheLevelUpPanelOpensAndCloses) {
    std::string all = "0";
    for (int id = 1; id < 26; ++id) all += "|" + std::to_string(id);
    Preset({{"experience", 98}}, {{"fruit0", 1}});
    engine::SaveStore::Open(dir / "save" / "save.db")->SetString("ownedIDs", all);
    const auto save = Play("at 0.3 click OpenButton\n"
                           "at 0.7 click fruit0\n"
                           "at 0.9 click CloseButton\n"
                           "at 1.2 drag " + std::string(kItemRest) + " " + kMouth + " 0.6\n"
                           "at 2.5 click Ok\n",
                           3);
    EXPECT_EQ(save.at("lvl"), Int(2));
    EXPECT_EQ(save.at("money"), Float("130"));
    EXPECT_EQ(save.at("ownedIDs"), String(all));
}

TEST_F(HomeProgramTest, TheGamesRoomStartsAMinigameAndItsPlaceholderLeadsHome) {
    Preset({}, {{"RoomID", 3}});
    // Play fails on a click that finds nothing: the placeholder's home button must be there.
    Play("at 0.3 click OpenButton\n"
         "at 0.6 click Game4\n"
         "at 1.0 click HomeButton\n",
         2);
    // Too tired to play: the game does not start and the home scene keeps running.
    Preset({{"energy", 10}}, {{"RoomID", 3}});
    const auto save = Play("at 0.3 click OpenButton\n"
                           "at 0.6 click Game4\n"
                           "at 1.0 click RoomLeft\n",
                           2);
    EXPECT_EQ(save.at("RoomID"), Int(2));
}

}  // namespace
