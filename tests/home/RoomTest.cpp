// Rooms: first-run colours, wrap-around, the saved room, picked colours and the slide; and the
// level-up wear draw.
#include "HomeFixture.h"

#include "platform/core/Log.h"

#include <set>

using namespace engine;
namespace keys = foundation::SaveKeys;

namespace {

// Each test here writes a save, starts the home scene on it, acts through the room or stats
// component, and then checks both what is shown and what the store holds. Anything a test puts in
// the store before Start is what the scene loads, so that order matters. Calling Start again on
// the same store stands for coming back home, which is how the tests tell saved state from state
// held only in the scene.
struct RoomTest : HomeFixture {};

TEST_F(RoomTest, TheFirstRunWritesEveryRoomsColoursOnce) {
    Save();
    Start();
    for (int r = 0; r <= 4; ++r) {
        EXPECT_EQ(Count(keys::RoomPart(r, "background")), 0);
        EXPECT_EQ(Count(keys::RoomPart(r, "floor")), 2);
        EXPECT_EQ(Count(keys::RoomPart(r, "floorStrip")), 4);
    }
    EXPECT_EQ(Count(keys::kFirstRun), 1);
    // Rooms are numbered 0 to 4, so a key for room 5 would mean the defaults ran one room too far.
    EXPECT_FALSE(store->HasKey(keys::RoomPart(5, "floor")));
    EXPECT_EQ(rooms->floor->color, rooms->colors[2]);

    // The value 6 differs from the default floor index 2, so defaults written again by the second
    // Start would show up as 2.
    store->SetInt(keys::RoomPart(1, "floor"), 6);
    Start();  // the scene loaded again, as coming back home does
    EXPECT_EQ(Count(keys::RoomPart(1, "floor")), 6);  // a second start writes nothing
}

// `from` is the room in the save, `value` the step passed to ChangeRoom, and `to` the room
// expected both in the component and in the store.
struct WrapCase {
    int from;
    int value;
    int to;
};
struct RoomWrapTest : RoomTest, ::testing::WithParamInterface<WrapCase> {};

TEST_P(RoomWrapTest, StepsPastEitherEndWrapAround) {
    Save();
    store->SetInt(keys::kRoomID, GetParam().from);
    Start();
    rooms->ChangeRoom(GetParam().value);
    EXPECT_EQ(rooms->roomID, GetParam().to);
    EXPECT_EQ(Count(keys::kRoomID), GetParam().to);
}

// Leaving the range lands on the opposite end, not on a remainder: 2147483647 + 1 gives room 0,
// where modulo 5 would give 3. The two extreme cases also need the step counted wider than int,
// since the sum overflows there. The lowest int is spelled as a subtraction because 2147483648
// does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(Steps, RoomWrapTest,
                         ::testing::Values(WrapCase{4, 1, 0}, WrapCase{0, -1, 4}, WrapCase{3, 2, 0}, WrapCase{1, 1, 2},
                                           WrapCase{2, -1, 1}, WrapCase{2147483647, 1, 0},
                                           WrapCase{-2147483647 - 1, -1, 4}));

TEST_F(RoomTest, ARestartShowsTheRoomThePlayerLeftWithItsButtonAndFurniture) {
    Save();
    Start();
    rooms->ChangeRoom(1);
    rooms->ChangeRoom(1);
    Start();  // the scene loaded again, as coming back home does
    EXPECT_EQ(rooms->roomID, 2);
    EXPECT_EQ(rooms->openButton->TargetGraphic()->sprite, rooms->openButtonSprites[2]);
    EXPECT_EQ(rooms->furniture->sprite->ResourcePath(), "Furnitures/2/0");
}

TEST_F(RoomTest, ApplyingARoomLogsItsNumberAndEachColourIndex) {
    Save();
    Start();
    // Capturing starts after Start, so the lines logged while the scene loads stay out of the
    // comparison. Picking one colour applies the whole room again, hence three indexes: background
    // 0, the new floor 7 and floor strip 4.
    LogCapture log;
    rooms->PickColor(7, "floor");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"jazda0", "jaki kolor wariacie?0", "jaki kolor wariacie?7",
                                                     "jaki kolor wariacie?4"}));
}

TEST_F(RoomTest, APickedColourIsSavedForTheRoomAndShownAtOnce) {
    Save();
    store->SetInt(keys::kRoomID, 2);
    Start();
    rooms->PickColor(7, "floor");
    // The keys are spelled out here instead of built with RoomPart, so a change to the key format,
    // which would orphan existing saves, fails this test.
    EXPECT_EQ(Count("room2floor"), 7);
    EXPECT_EQ(rooms->floor->color, rooms->colors[7]);
    EXPECT_EQ(Count("room0floor"), 2);
}

TEST_F(RoomTest, AMissingColourKeyLeavesThePartAsItIs) {
    Save();
    // With the first run marked as done, Start writes no default indexes, so the background has no
    // stored colour to apply.
    store->SetInt(keys::kFirstRun, 1);  // an old save without colours
    Start();
    EXPECT_EQ(rooms->background->color, Color::White());
}

TEST_F(RoomTest, TheOldRoomSlidesAwayAndIsGoneAfterTwoSeconds) {
    Save();
    Start();
    SceneObject* canvas = rooms->canvasTransform.Get();
    ASSERT_NE(canvas, nullptr);
    const int before = canvas->ChildCount();
    rooms->ChangeRoom(1);
    ASSERT_EQ(canvas->ChildCount(), before + 1);
    // The sliding copy is added as the last child, so its index equals the count taken before the
    // change.
    SceneObject* copy = canvas->Child(before);
    EXPECT_EQ(copy->name, "Room(Clone)");
    Step(3);
    EXPECT_LT(copy->GetComponent<UiRect>()->anchoredPosition.x, 0.0f);  // +1 slides left
    RunSeconds(2.1);
    // Looked up by name because `copy` points to an object that should be destroyed by now.
    EXPECT_EQ(Alive("Room(Clone)"), 0);
}

struct UnlockTest : HomeFixture {
    void Begin(const std::string& owned) {
        Save(60, 60, 0, 1);
        // An empty list leaves the key unset, which is how a fresh game looks to the scene.
        if (!owned.empty()) store->SetString(keys::kOwnedIDs, owned);
        Start();
    }
    // The experience of a level in one go, as a big meal would give it.
    void LevelUp() {
        stats->UpdateStats(0, 0, 0, 0, 100);
        Step(2);
    }
    SceneObject* LevelUpPanel() const { return hud->panel.Get(); }
    // Builds the owned list for ids 0 to 25 in ascending order, so 5 gives "0|1|2|3|4|6|...|25".
    // Id 0 is always included, and -1 matches no id and yields the full list. The bound 26 has to
    // follow the catalogue's size, or "everything owned" stops being true.
    static std::string AllButOne(int missing) {
        std::string owned = "0";
        for (int id = 1; id < 26; ++id)
            if (id != missing) owned += "|" + std::to_string(id);
        return owned;
    }
};

TEST_F(UnlockTest, AFreshGameOwnsWearableZeroAndTheFirstLevelUpDrawsAnother) {
    Begin("");
    LevelUp();
    const std::string owned = store->GetString(keys::kOwnedIDs);
    ASSERT_EQ(owned.rfind("0|", 0), 0u) << owned;
    // stoi stops at the first character that is not a digit, so this reads the id right after
    // "0|".
    const int drawn = std::stoi(owned.substr(2));
    EXPECT_GE(drawn, 1);
    EXPECT_LT(drawn, static_cast<int>(catalogue->wears.size()));
    EXPECT_EQ(pet::WearData::ownedIDs, owned);
    EXPECT_TRUE(LevelUpPanel()->ActiveSelf());
    EXPECT_EQ(hud->newItemImage->sprite->ResourcePath(), catalogue->wears[static_cast<std::size_t>(drawn)].sprite);
}

TEST_F(UnlockTest, TheDrawNeverRepeatsUntilEverythingIsOwned) {
    Begin("");
    const int others = static_cast<int>(catalogue->wears.size()) - 1;
    for (int i = 0; i < others; ++i) {
        LevelUp();
        Click("Ok");
    }
    const std::string owned = store->GetString(keys::kOwnedIDs);
    std::set<int> ids;
    std::size_t start = 0;
    int pieces = 0;
    // `<=` with `bar` set to the size lets the last id, which has no bar after it, go through the
    // same steps. For "0|3|1" the starts are 0, 2 and 4, and then 6 ends the loop.
    while (start <= owned.size()) {
        std::size_t bar = owned.find('|', start);
        if (bar == std::string::npos) bar = owned.size();
        ids.insert(std::stoi(owned.substr(start, bar - start)));
        ++pieces;
        start = bar + 1;
    }
    EXPECT_EQ(pieces, others + 1);
    // A repeated id would count as a piece but not enter the set again. Together with the highest
    // id being `others`, this means each id from 0 up was drawn exactly once.
    EXPECT_EQ(static_cast<int>(ids.size()), others + 1);
    EXPECT_EQ(*ids.rbegin(), others);
}

// With every wearable owned the panel keeps working, level-up after level-up: it opens with the
// coins the level paid where the prize would be, closes with its button, and nothing is drawn.
TEST_F(UnlockTest, WithEverythingOwnedTheLevelUpPanelShowsTheCoinsEveryTime) {
    const std::string all = AllButOne(-1);
    Begin(all);
    // Begin starts at level 1 with no coins, so the two rounds pay 30 and 45 and the balance goes
    // 0, 30, 75.
    for (int level = 2; level <= 3; ++level) {
        const float before = pet::Stats::money;
        LevelUp();
        ASSERT_NE(LevelUpPanel(), nullptr) << "level " << level;
        EXPECT_TRUE(LevelUpPanel()->ActiveSelf()) << "level " << level;
        EXPECT_EQ(store->GetString(keys::kOwnedIDs), all);
        EXPECT_EQ(engine.Find("BonusMoney")->GetComponent<Text>()->text, std::to_string(level * 15));
        EXPECT_FLOAT_EQ(pet::Stats::money, before + static_cast<float>(level * 15));
        ASSERT_NE(hud->newItemImage.Get(), nullptr);
        EXPECT_TRUE(hud->newItemImage->Object().ActiveInHierarchy());
        EXPECT_EQ(hud->newItemImage->sprite->ResourcePath(), "UI/coin");
        Click("Ok");
        EXPECT_FALSE(LevelUpPanel()->ActiveSelf());
    }
}

TEST_F(UnlockTest, WithOneWearableLeftItIsAlwaysTheOneDrawn) {
    // One id from the middle and the last one, so a draw that misses the end of the range is
    // caught. The new id is appended, not sorted in: for 5 the list ends in "|25|5".
    for (const int missing : {5, 25}) {
        Begin(AllButOne(missing));
        LevelUp();
        EXPECT_EQ(store->GetString(keys::kOwnedIDs), AllButOne(missing) + "|" + std::to_string(missing));
    }
}

}  // namespace
