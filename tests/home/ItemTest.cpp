// The draggable care item: where each kind of item must be let go, what a use takes and gives,
// the scrubbing, the pulse, and which item comes next when one runs out.
#include "HomeFixture.h"

using namespace engine;
using home::Item;
using pet::ItemCategory;
using Stage = pet::Turtle::Stage;
namespace keys = foundation::SaveKeys;

namespace {

struct ItemTest : HomeFixture {
    void SetUp() override {
        Save(60, 60, 500, 1);
        Start();
    }
    void InRoom(int room) {
        while (rooms->roomID != room) rooms->ChangeRoom(1);
        Step();
    }
};

TEST_F(ItemTest, TouchingTheMouthAndTheShellFollowsTheContacts) {
    Hold(ItemCategory::fruit, 0);
    Step();
    EXPECT_FALSE(item->inMouth);
    DragTo(kMouth);
    EXPECT_TRUE(item->inMouth);
    EXPECT_FALSE(item->onSHell);
    DragTo(kShell);
    EXPECT_FALSE(item->inMouth);
    EXPECT_TRUE(item->onSHell);
}

TEST_F(ItemTest, FoodLetGoAwayFromTheMouthGoesBackAndNothingIsUsed) {
    Hold(ItemCategory::fruit, 1, 2);
    DragTo(kShell);
    EXPECT_EQ(face->stage, Stage::OpenedMouth);
    item->Release();
    EXPECT_EQ(item->GetTransform().Position(), kRest);
    EXPECT_EQ(face->stage, Stage::ClosedMouth);
    EXPECT_EQ(Count("fruit1"), 2);
    EXPECT_FLOAT_EQ(stats->hunger, 50);
    EXPECT_FLOAT_EQ(look->stains[0]->color.a, 0.0f);
}

TEST_F(ItemTest, FoodLetGoInTheMouthIsEatenWithItsBonusesAndAStain) {
    Hold(ItemCategory::fruit, 1, 2);
    DragTo(kMouth);
    item->Release();
    EXPECT_EQ(Count("fruit1"), 1);
    EXPECT_FLOAT_EQ(stats->hunger, 60);
    EXPECT_FLOAT_EQ(stats->health, 62);
    EXPECT_FLOAT_EQ(stats->happy, 53);
    EXPECT_FLOAT_EQ(stats->energy, 61);
    EXPECT_FLOAT_EQ(stats->experience, 10);
    EXPECT_EQ(face->stage, Stage::Eating);
    EXPECT_FLOAT_EQ(look->stains[0]->color.a, 0.1f);
    EXPECT_EQ(Alive("Effect(Clone)"), 1);
    EXPECT_EQ(item->GetTransform().Position(), kRest);
    EXPECT_EQ(item->currentItem->ID, 1);  // one left: the same item stays in hand
    RunSeconds(2.1);
    EXPECT_EQ(face->stage, Stage::Normal);
}

TEST_F(ItemTest, SoapIsUsedWhereverItIsLetGoEvenWithoutScrubbing) {
    InRoom(1);
    Hold(ItemCategory::soap, 0, 3);
    EXPECT_EQ(item->category, Item::Category::BathCategory);
    DragTo({-2, 3, 0});
    item->Release();
    EXPECT_EQ(Count("soap0"), 2);
    EXPECT_FLOAT_EQ(stats->happy, 52);
    EXPECT_FLOAT_EQ(look->stains[0]->color.a, 0.0f);
}

TEST_F(ItemTest, TheSpongeScrubsOnlyOverTheShellAStepPerFrameWithAnEffectEachTime) {
    InRoom(1);
    for (auto& s : look->stains) s->color.a = 0.5f;
    Hold(ItemCategory::sponge, 1);
    DragTo({-2, 3, 0}, 4);
    EXPECT_FLOAT_EQ(look->stains[0]->color.a, 0.5f);
    item->Drag(kShell);
    Step();  // the contact arrives with the step
    const float before = look->stains[0]->color.a;
    const int effects = Alive("Effect(Clone)");
    for (int i = 0; i < 5; ++i) DragTo(kShell, 1);
    EXPECT_NEAR(look->stains[0]->color.a, before - 5 * 0.005f, 1e-6);
    EXPECT_NEAR(store->GetFloat(keys::kStains), before - 5 * 0.005f, 1e-6);
    EXPECT_EQ(Alive("Effect(Clone)"), effects + 5);
    EXPECT_EQ(face->stage, Stage::Normal);  // cleaning leaves the face alone
}

TEST_F(ItemTest, TheToothbrushWashesTeethWhileDraggedAndScrubsOnlyInTheMouth) {
    InRoom(1);
    for (auto& s : look->stains) s->color.a = 0.5f;
    Hold(ItemCategory::toothbrush, 0, 2);
    DragTo(kShell);
    EXPECT_EQ(face->stage, Stage::WashingTeeths);
    EXPECT_EQ(Mouth(), face->washingTeethsSprite);
    EXPECT_FLOAT_EQ(look->stains[0]->color.a, 0.5f);
    DragTo(kMouth, 3);
    EXPECT_LT(look->stains[0]->color.a, 0.5f);
    item->Release();
    EXPECT_EQ(Count("toothbrush0"), 1);
    EXPECT_EQ(face->stage, Stage::WashingTeeths);  // kept for two seconds
    RunSeconds(1.9);
    EXPECT_EQ(Mouth(), face->washingTeethsSprite);
    RunSeconds(0.2);
    EXPECT_EQ(face->stage, Stage::Normal);
}

TEST_F(ItemTest, TheLampPutsTheTurtleToSleep) {
    InRoom(2);
    Hold(ItemCategory::lamp, 0);
    EXPECT_EQ(item->category, Item::Category::BedCategory);
    item->Release();
    EXPECT_EQ(face->stage, Stage::Sleeping);
    EXPECT_EQ(Count(keys::kSleeping), 1);
    EXPECT_TRUE(face->sleepingMask->ActiveSelf());
}

TEST_F(ItemTest, InTheLaboratoryMedicineIsFoodAndMustGoInTheMouth) {
    InRoom(4);
    Hold(ItemCategory::pils, 0, 2);
    EXPECT_EQ(item->category, Item::Category::FoodCategory);
    DragTo(kShell);
    item->Release();
    EXPECT_EQ(Count("pils0"), 2);
    DragTo(kMouth);
    item->Release();
    EXPECT_EQ(Count("pils0"), 1);
    EXPECT_FLOAT_EQ(stats->health, 80);
}

TEST_F(ItemTest, UsingUpTheLastOneMovesOnInTableOrderThenTheItemVanishes) {
    InRoom(1);
    // Filled by a fridge list: the search walks the room's categories in row order.
    spawner->StartFridgeList(1);
    store->SetInt("sponge1", 1);
    store->SetInt("toothbrush0", 1);
    store->SetInt("sponge0", 0);
    Hold(ItemCategory::soap, 0, 1);
    item->Release();
    EXPECT_EQ(item->currentItem->category, ItemCategory::sponge);
    EXPECT_EQ(item->currentItem->ID, 1);
    EXPECT_EQ(item->Renderer()->sprite->ResourcePath(), "Items/sponge/1");
    EXPECT_EQ(item->category, Item::Category::BathCategory);
    item->Release();
    EXPECT_EQ(item->currentItem->category, ItemCategory::toothbrush);
    item->Release();
    EXPECT_EQ(item->Renderer()->sprite, nullptr);
    EXPECT_FALSE(item->Collider()->Enabled());
    EXPECT_EQ(Count("toothbrush0"), 0);
}

TEST_F(ItemTest, ARoomChangePutsTheHeldItemAwayUntilTheNextPick) {
    Hold(ItemCategory::fruit, 0);
    EXPECT_NE(item->Renderer()->sprite, nullptr);
    rooms->ChangeRoom(1);
    EXPECT_EQ(item->Renderer()->sprite, nullptr);
    EXPECT_FALSE(item->Collider()->Enabled()) << "an item nobody can see takes no press";
    Hold(ItemCategory::soap, 0);
    EXPECT_TRUE(item->Collider()->Enabled());
}

TEST_F(ItemTest, ThePulseSwingsBetweenThreeQuartersAndFullSize) {
    float low = 1.0f, high = 0.0f;
    int turns = 0;
    bool growing = item->isPulsing;
    for (int i = 0; i < 300; ++i) {
        item->ItemPulse();
        const float x = item->GetTransform().LocalScale().x;
        EXPECT_EQ(item->GetTransform().LocalScale().y, x);
        low = std::min(low, x);
        high = std::max(high, x);
        if (item->isPulsing != growing) {
            ++turns;
            growing = item->isPulsing;
        }
    }
    EXPECT_GT(low, 0.75f);
    EXPECT_LE(low, 0.76f);
    EXPECT_GE(high, 0.99f);
    EXPECT_LT(high, 1.0f);
    EXPECT_GT(turns, 10);
}

}  // namespace
