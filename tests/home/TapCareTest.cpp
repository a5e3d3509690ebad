// Care without a drag: a tap on the turtle, or Return, with an item in hand gives what letting
// the item go on the turtle gives, for every kind of item and when nothing can be used; the
// arrow keys change rooms as the arrow buttons do.
#include "HomeFixture.h"

#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

#include <tuple>

using namespace engine;
using pet::ItemCategory;
using Stage = pet::Turtle::Stage;
namespace keys = foundation::SaveKeys;

namespace {

enum class Way { Drop, Tap, Key };

struct CareCase {
    const char* name;
    int room;
    ItemCategory category;
    int id;
    int held;
    bool pick;    // taken from the list before the use
    bool asleep;  // put to bed in an earlier session
    int countAfter;
    float hunger, health, energy;
    int sleepingAfter;
};

// The drop is the reference: the same row must hold whichever way the item reaches the turtle.
const CareCase kCases[] = {
    // fruit1: 12 hunger, 2 health, 2 happy, 3 energy
    {"FoodInTheMouth", 0, ItemCategory::fruit, 1, 2, true, false, 1, 62, 62, 63, 0},
    // soap0: 4 health, 5 happy
    {"BathroomItem", 1, ItemCategory::soap, 0, 3, true, false, 2, 50, 64, 60, 0},
    // lamp0: 2 health, 30 energy, and to bed
    {"BedroomLamp", 2, ItemCategory::lamp, 0, 1, true, false, 0, 50, 62, 90, 1},
    {"NothingPicked", 0, ItemCategory::fruit, 1, 2, false, false, 2, 50, 60, 60, 0},
    // A sleeping turtle still eats when fed; it stays in bed until woken.
    {"FoodWhileAsleep", 0, ItemCategory::fruit, 1, 2, true, true, 1, 62, 62, 63, 1},
};

struct TapCareTest : HomeFixture, ::testing::WithParamInterface<std::tuple<CareCase, Way>> {
    void Begin(int room, bool asleep) {
        Save(60, 60, 500, 1);
        store->SetInt(keys::kRoomID, room);
        if (asleep) store->SetInt(keys::kSleeping, 1);
        Start();
        ASSERT_EQ(rooms->roomID, room);
    }
    Vector2 ScreenOf(Vector3 world) const { return Camera::Main()->WorldToScreenPoint(world).XY(); }
    void TapAt(Vector3 world) {
        systems.input->QueuePointerDown(ScreenOf(world));
        systems.input->QueuePointerUp(ScreenOf(world));
        Step(2);
    }
    void PressKey(Key key) {
        systems.input->QueueKey(key);
        Step();
    }
};

TEST_P(TapCareTest, GivesWhatADropOnTheTurtleGives) {
    const auto& [c, way] = GetParam();
    Begin(c.room, c.asleep);
    const std::string name = std::string(pet::ItemCategoryName(c.category)) + std::to_string(c.id);
    if (c.pick) {
        Hold(c.category, c.id, c.held);
    } else {
        store->SetInt(name, c.held);
    }
    const bool food = c.category == ItemCategory::fruit;
    switch (way) {
        case Way::Drop:
            if (!item->Collider()->Enabled()) break;  // nothing to take hold of
            DragTo(food ? kMouth : kShell);
            item->Release();
            Step();
            break;
        case Way::Tap: TapAt(kShell); break;  // the shell, not the mouth: food finds the mouth
        case Way::Key: PressKey(Key::Return); break;
    }
    EXPECT_EQ(Count(name), c.countAfter);
    EXPECT_FLOAT_EQ(stats->hunger, c.hunger);
    EXPECT_FLOAT_EQ(stats->health, c.health);
    EXPECT_FLOAT_EQ(stats->energy, c.energy);
    EXPECT_EQ(store->GetInt(keys::kSleeping), c.sleepingAfter);
    if (food && c.countAfter < c.held) {
        EXPECT_EQ(face->stage, Stage::Eating);
        EXPECT_EQ(Alive("Crumbs(Clone)"), 1) << "the effect of the use";
    }
    EXPECT_EQ(item->GetTransform().Position(), kRest) << "the item is back where it rests";
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<CareCase, Way>>& param) {
    static const char* const kWays[] = {"Drop", "Tap", "Key"};
    return std::string(std::get<0>(param.param).name) + kWays[static_cast<int>(std::get<1>(param.param))];
}

INSTANTIATE_TEST_SUITE_P(Care, TapCareTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(Way::Drop, Way::Tap, Way::Key)),
                         CaseName);

struct TapCareRulesTest : HomeFixture {
    void SetUp() override {
        Save(60, 60, 500, 1);
        Start();
    }
    void TapAt(Vector3 world) {
        const Vector2 p = Camera::Main()->WorldToScreenPoint(world).XY();
        systems.input->QueuePointerDown(p);
        systems.input->QueuePointerUp(p);
        Step(2);
    }
};

// The last one used, the hand is empty: a further tap gives nothing, and the food flag a tap
// raises does not linger to feed a later drop away from the mouth.
TEST_F(TapCareRulesTest, AnEmptiedHandGivesNothingAndLeavesNoFlagBehind) {
    Hold(ItemCategory::fruit, 1, 1);
    TapAt(kShell);
    ASSERT_EQ(Count("fruit1"), 0);
    EXPECT_FALSE(item->inMouth);
    store->SetInt("fruit1", 1);  // came in from elsewhere, but the hand stays empty
    TapAt(kShell);
    EXPECT_EQ(Count("fruit1"), 1);
    EXPECT_FLOAT_EQ(stats->hunger, 62);

    Hold(ItemCategory::fruit, 1, 1);
    DragTo(Vector3{-2.2f, 2.5f, 0});
    item->Release();
    EXPECT_EQ(Count("fruit1"), 1) << "let go away from the mouth";
}

TEST_F(TapCareRulesTest, ATapBesideTheTurtleUsesNothing) {
    Hold(ItemCategory::fruit, 1, 2);
    TapAt(Vector3{-2.2f, 2.5f, 0});
    EXPECT_EQ(Count("fruit1"), 2);
    EXPECT_FLOAT_EQ(stats->hunger, 50);
}

TEST_F(TapCareRulesTest, TheArrowKeysChangeRoomsLikeTheArrows) {
    systems.input->QueueKey(Key::Right);
    Step();
    EXPECT_EQ(rooms->roomID, 1);
    EXPECT_EQ(store->GetInt(keys::kRoomID), 1);
    systems.input->QueueKey(Key::Left);
    Step();
    systems.input->QueueKey(Key::Left);
    Step();
    EXPECT_EQ(rooms->roomID, rooms->maxRoomID) << "left of the first room is the last";
}

}  // namespace
