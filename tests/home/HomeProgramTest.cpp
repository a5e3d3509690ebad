// The home scene played through turtle-pet's command line, as a player would with the mouse:
// the save afterwards tells what happened.
#include "platform/storage/SaveStore.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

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
constexpr const char* kPaintRoller = "980 620";
constexpr const char* kWallPicture = "540 490";
constexpr const char* kFloorTab = "540 830";
constexpr const char* kSwatch1 = "380 975";  // the colour panel's second swatch
constexpr const char* kSwatch3 = "700 975";  // the fourth: the first, third and fifth are a new pet's own
constexpr const char* kPicture5 = "435 1219";  // the chooser's second row, second and third
constexpr const char* kPicture6 = "645 1219";

struct HomeProgramTest : ::testing::Test {
    fs::path dir = testsupport::ScratchDir("tp-home-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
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
    std::map<std::string, testsupport::SavedValue> Play(const std::string& input, double seconds = 9,
                                                        const std::string& options = "") {
        std::ofstream(dir / "input.txt") << input;
        const Outcome run = Program("--headless --save-dir " + (dir / "save").string() + " --input " +
                                (dir / "input.txt").string() + " --seconds " + std::to_string(seconds) +
                                " --seed 5 --now 2024-01-01T10:00:00 " + options);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out.find("no active UI object"), std::string::npos) << run.out;
        const Outcome dump = Program("--save-dir " + (dir / "save").string() + " --dump-save");
        EXPECT_EQ(dump.status, 0) << dump.out;
        return testsupport::ParseDump(dump.out);
    }
    static std::string BuyFirstFruitAndPickIt() {
        return "at 0.1 click GuideSkip\n"  // a fresh game: its guide first
               "at 0.3 click OpenButton\n"
               "at 0.6 click ShopButton\n"
               "at 0.9 click Category0\n"
               "at 1.2 click fruit0\n"  // shows the apple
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

// The coin ad watched to its end pays the level times 250; a tap on the mute button while the
// card shows does not reach it. With the ads off, the same presses change nothing.
TEST_F(HomeProgramTest, TheCoinAdWatchedToItsEndPaysTheLevelTimes250) {
    const std::string watch = "at 1 click AdReward\nat 2 tap 110 500\nat 6.5 click AdClose\n";
    Preset({}, {{"lvl", 3}});
    const auto watched = Play(watch, 8);
    EXPECT_EQ(watched.at("money"), Float("850"));
    EXPECT_FALSE(watched.count("muted") && watched.at("muted") == Int(1)) << "the tap under the card reached the scene";

    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    Preset({}, {{"lvl", 3}});
    const auto offline = Play("at 1 click AdReward\nat 3 tap 110 500\n", 8, "--ads off");
    EXPECT_EQ(offline.at("money"), Float("100"));
    EXPECT_EQ(offline.at("muted"), Int(1)) << "with no card up, the tap mutes";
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

// Without a drag: the apple picked from the list, a tap on the shell feeds it and Return feeds
// the next; a drag let go in the mouth feeds one, not one and a tap's worth. The arrow keys
// change rooms and the room is kept.
TEST_F(HomeProgramTest, TapsAndKeysCareWithoutADrag) {
    Preset({}, {{"fruit0", 4}});
    const auto save = Play("at 0.3 click OpenButton\n"
                           "at 0.7 click fruit0\n"
                           "at 0.9 click CloseButton\n"
                           "at 1.2 tap 540 1350\n"
                           "at 1.6 key Return\n"
                           "at 2 drag " + std::string(kItemRest) + " " + kMouth + " 0.6\n"
                           "at 3 key Right\n"
                           "at 3.3 key Right\n"
                           "at 3.6 key Left\n",
                           4);
    EXPECT_EQ(save.at("fruit0"), Int(1));
    EXPECT_NEAR(save.at("hunger").AsFloat(), 80.0f, 0.01f);  // three apples of 10, less a little hunger
    EXPECT_EQ(save.at("RoomID"), Int(1));
}

// The gear's panel: the sound switched off there is the mute kept in the save; while the panel
// is up a tap on the room's arrow does not reach it, and Escape puts the panel away.
TEST_F(HomeProgramTest, TheSettingsPanelSwitchesTheSoundAndEscapeClosesIt) {
    const auto save = Play("at 0.1 click GuideSkip\n"  // a fresh game: its guide first
                           "at 0.3 click SettingsButton\n"
                           "at 0.6 click SoundToggle\n"
                           "at 0.9 tap 980 1790\n"
                           "at 1.2 key Escape\n"
                           "at 1.5 tap 980 1790\n",
                           2);
    EXPECT_EQ(save.at("muted"), Int(1));
    EXPECT_EQ(save.at("RoomID"), Int(1)) << "one arrow tap only, after the panel was put away";
}

// A new pet's guide, through the program: a tap goes on, the back key ends it, and only then does
// the room take taps; the next launch, with a game saved, opens no guide.
TEST_F(HomeProgramTest, ANewPetsGuideGoesOnByATapAndTheBackKeyEndsIt) {
    const auto first = Play("at 0.5 tap 540 1500\n"
                            "at 0.8 tap 980 1790\n"
                            "at 1.1 key Escape\n"
                            "at 1.4 tap 980 1790\n",
                            2);
    EXPECT_EQ(first.at("guideShown"), Int(1));
    EXPECT_EQ(first.at("RoomID"), Int(1)) << "one arrow tap only, after the guide was put away";
    const auto again = Play("at 0.5 tap 980 1790\n", 1);
    EXPECT_EQ(again.at("RoomID"), Int(2)) << "no guide the second time";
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

// Tapped as a player taps: the roller opens the panel, a cover buys its colour, the swatch under
// it paints the wall, a cover the balance cannot pay for does nothing, and Escape puts the panel
// away, so the taps after it reach no swatch.
TEST_F(HomeProgramTest, TheRollerPaintsTheWallWithABoughtColourAndEscapeClosesThePanel) {
    Preset({{"money", 100}});
    const auto save = Play(std::string("at 0.3 tap ") + kPaintRoller + "\n" +
                           "at 0.8 tap " + kSwatch1 + "\n" +
                           "at 1.1 tap " + kSwatch1 + "\n" +
                           "at 1.4 tap " + kSwatch3 + "\n" +
                           "at 1.7 key Escape\n" +
                           "at 2.0 tap " + kFloorTab + "\n" +
                           "at 2.3 tap " + kSwatch1 + "\n",
                           3);
    EXPECT_EQ(save.at("roomColor1"), Int(1));
    EXPECT_EQ(save.at("money"), Float("50"));
    EXPECT_EQ(save.at("room0background"), Int(1));
    EXPECT_EQ(save.count("roomColor3"), 0u) << "50 coins do not buy a colour";
    EXPECT_EQ(save.at("room0floor"), Int(2));
    EXPECT_EQ(save.at("room1background"), Int(0));
}

// The picture on the wall opens the chooser; a locked picture unlocks, then hangs in this room;
// Escape closes the chooser, so the next tap unlocks nothing.
TEST_F(HomeProgramTest, TheWallPictureOpensTheChooserToUnlockAndHangAPicture) {
    Preset({{"money", 600}});
    const auto save = Play(std::string("at 0.3 tap ") + kWallPicture + "\n" +
                           "at 0.8 tap " + kPicture5 + "\n" +
                           "at 1.1 tap " + kPicture5 + "\n" +
                           "at 1.4 key Escape\n" +
                           "at 1.7 tap " + kPicture6 + "\n",
                           2.5);
    EXPECT_EQ(save.at("Frame5"), Int(1));
    EXPECT_EQ(save.at("FrameForRoom0"), Int(5));
    EXPECT_EQ(save.at("money"), Float("350"));
    EXPECT_EQ(save.count("Frame6"), 0u);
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

// Every panel at home answers the back key, the one on top first, and while one is open the room
// under it takes no keys. Played with an apple in hand: an arrow key and Return before Escape
// must change nothing, and an arrow key after it changes the room.
struct BackCase {
    const char* name;
    const char* open;     // the input lines that open the panel
    int escapes = 1;      // to put every panel away; between them the menu under must stay open
    float experience = 0;
    int applesLeft = 3;
    int room = 1;
};
struct HomeBackKeyTest : HomeProgramTest, ::testing::WithParamInterface<BackCase> {};

TEST_P(HomeBackKeyTest, EscapeClosesThePanelOnTopAndNothingUnderItTakesKeys) {
    const BackCase c = GetParam();
    Preset({{"experience", c.experience}}, {{"fruit0", 3}});
    std::string input = std::string("at 0.3 click OpenButton\nat 0.7 click fruit0\nat 0.9 click CloseButton\n") + c.open +
                        "at 3.0 key Right\nat 3.2 key Return\nat 3.4 key Escape\n";
    // Play fails on a click that finds nothing: the menu must still be open after the first Escape.
    if (c.escapes == 2) input += "at 3.6 click fruit0\nat 3.8 key Escape\n";
    input += "at 4.2 key Right\n";
    const auto save = Play(input, 4.6);
    EXPECT_EQ(save.at("RoomID"), Int(c.room)) << "an arrow key reached the room under the panel, or Escape left it open";
    EXPECT_EQ(save.at("fruit0"), Int(c.applesLeft)) << "Return fed the turtle behind the panel";
}

INSTANTIATE_TEST_SUITE_P(
    Panels, HomeBackKeyTest,
    ::testing::Values(BackCase{"Fridge", "at 1.2 click OpenButton\n"},
                      BackCase{"Shop", "at 1.2 click OpenButton\nat 1.6 click ShopButton\n"},
                      BackCase{"Category", "at 1.2 click OpenButton\nat 1.6 click ShopButton\nat 2.0 click Category0\n"},
                      BackCase{"LevelPanel", "at 1.2 click LvlButton\n"},
                      BackCase{"LevelUp", "at 1.2 drag 880 1500 540 1201 0.6\n", 1, 99, 2},
                      BackCase{"Settings", "at 1.2 click SettingsButton\n"},
                      BackCase{"SignIn", "at 1.2 click AccountButton\n"},
                      BackCase{"RoomColours", "at 1.2 click PaintButton\n"},
                      BackCase{"Pictures", "at 1.2 click PictureFrame\n"},
                      BackCase{"LevelPanelOverTheMenu", "at 1.2 click OpenButton\nat 1.6 click LvlButton\n", 2},
                      // No panel: the keys reach the room (the first arrow puts the apple away, so
                      // Return feeds nothing), and Escape keeps its meaning: nothing, at home.
                      BackCase{"NoPanel", "", 1, 0, 3, 2}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(HomeProgramTest, TheGamesRoomStartsAMinigameAndTheBackKeyLeadsHome) {
    Preset({}, {{"RoomID", 3}});
    // Play fails on a click that finds nothing: the food catch's start hint must be up, and after
    // the back key the home menu must be there again.
    Play("at 0.3 click OpenButton\n"
         "at 0.6 click Game2\n"
         "at 0.9 click HintSoap\n"
         "at 1.0 key Escape\n"
         "at 1.5 click OpenButton\n",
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
