// Rooms: first-run colours, wrap-around, the saved room, picked colours and the slide; and the
// level-up wear draw.
#include "HomeFixture.h"

#include "platform/core/Log.h"

#include <set>

using namespace engine;
namespace keys = foundation::SaveKeys;

namespace {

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
    EXPECT_FALSE(store->HasKey(keys::RoomPart(5, "floor")));
    EXPECT_EQ(rooms->floor->color, rooms->colors[2]);

    store->SetInt(keys::RoomPart(1, "floor"), 6);
    engine.LoadScene(0);
    engine.Frame(kStep);
    engine.Frame(kStep);
    EXPECT_EQ(Count(keys::RoomPart(1, "floor")), 6);  // a second start writes nothing
}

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

INSTANTIATE_TEST_SUITE_P(Steps, RoomWrapTest,
                         ::testing::Values(WrapCase{4, 1, 0}, WrapCase{0, -1, 4}, WrapCase{3, 2, 0}, WrapCase{1, 1, 2},
                                           WrapCase{2, -1, 1}));

TEST_F(RoomTest, ARestartShowsTheRoomThePlayerLeftWithItsButtonAndFurniture) {
    Save();
    Start();
    rooms->ChangeRoom(1);
    rooms->ChangeRoom(1);
    engine.LoadScene(0);
    engine.Frame(kStep);
    engine.Frame(kStep);
    EXPECT_EQ(rooms->roomID, 2);
    EXPECT_EQ(rooms->openButton->TargetGraphic()->sprite, rooms->openButtonSprites[2]);
    EXPECT_EQ(rooms->furniture->sprite->ResourcePath(), "Furnitures/2/0");
}

TEST_F(RoomTest, ApplyingARoomLogsItsNumberAndEachColourIndex) {
    Save();
    Start();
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
    EXPECT_EQ(Count("room2floor"), 7);
    EXPECT_EQ(rooms->floor->color, rooms->colors[7]);
    EXPECT_EQ(Count("room0floor"), 2);
}

TEST_F(RoomTest, AMissingColourKeyLeavesThePartAsItIs) {
    Save();
    store->SetInt(keys::kFirstRun, 1);  // an old save without colours
    Start();
    EXPECT_EQ(rooms->background->color, Color::White());
}

TEST_F(RoomTest, TheOldRoomSlidesAwayAndIsGoneAfterTwoSeconds) {
    SceneObject* canvas = nullptr;
    extra = [&canvas](Engine& e) {
        SceneObject& c = e.CreateObject("RoomCanvas");
        c.AddComponent<UiRect>();
        SceneObject& room = c.CreateChild("Room");
        room.AddComponent<UiRect>()->sizeDelta = {1080, 1920};
        room.AddComponent<Image>();
        canvas = &c;
    };
    Save();
    Start();
    rooms->canvasTransform = canvas;
    rooms->roomToAnimate = canvas->Child(0);
    rooms->ChangeRoom(1);
    ASSERT_EQ(canvas->ChildCount(), 2);
    SceneObject* copy = canvas->Child(1);
    EXPECT_EQ(copy->name, "Room(Clone)");
    Step(3);
    EXPECT_LT(copy->GetComponent<UiRect>()->anchoredPosition.x, 0.0f);  // +1 slides left
    RunSeconds(2.1);
    EXPECT_EQ(Alive("Room(Clone)"), 0);
}

struct UnlockTest : HomeFixture {
    void Begin(const char* owned) {
        Save(60, 60, 0, 1);
        if (owned) store->SetString(keys::kOwnedIDs, owned);
        pet::UIController::SetUnlockRoutine([](SceneObject* panel, Image* image) {
            return home::UnlockNewItems::Instance()->UnlockNewRandomItem(panel, image);
        });
        Start();
    }
    ~UnlockTest() override { pet::UIController::SetUnlockRoutine(nullptr); }
    void LevelUp() {
        stats->UpdateStats(0, 0, 0, 0, 100);
        Step(2);
    }
};

TEST_F(UnlockTest, AFreshGameOwnsWearableZeroAndTheFirstLevelUpDrawsAnother) {
    Begin(nullptr);
    LevelUp();
    const std::string owned = store->GetString(keys::kOwnedIDs);
    ASSERT_EQ(owned.rfind("0|", 0), 0u) << owned;
    const int drawn = std::stoi(owned.substr(2));
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 5);
    EXPECT_EQ(pet::WearData::ownedIDs, owned);
    EXPECT_TRUE(hud->panel->ActiveSelf());
    EXPECT_EQ(hud->newItemImage->sprite->ResourcePath(), catalogue.wears[static_cast<std::size_t>(drawn)].sprite);
}

TEST_F(UnlockTest, TheDrawNeverRepeatsAndStopsWhenEverythingIsOwned) {
    Begin(nullptr);
    for (int i = 0; i < 5; ++i) LevelUp();
    const std::string owned = store->GetString(keys::kOwnedIDs);
    std::set<int> ids;
    std::size_t start = 0;
    int pieces = 0;
    while (start <= owned.size()) {
        std::size_t bar = owned.find('|', start);
        if (bar == std::string::npos) bar = owned.size();
        ids.insert(std::stoi(owned.substr(start, bar - start)));
        ++pieces;
        start = bar + 1;
    }
    EXPECT_EQ(pieces, 6);
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3, 4, 5}));

    hud->panel->SetActive(false);
    LevelUp();
    EXPECT_EQ(store->GetString(keys::kOwnedIDs), owned);
    EXPECT_TRUE(hud->panel->ActiveSelf());
    EXPECT_EQ(Alive("NewItemDisplay"), 0);  // the prize's display goes
}

TEST_F(UnlockTest, WithOneWearableLeftItIsAlwaysTheOneDrawn) {
    Begin("0|1|2|3|4");
    LevelUp();
    EXPECT_EQ(store->GetString(keys::kOwnedIDs), "0|1|2|3|4|5");
}

}  // namespace
