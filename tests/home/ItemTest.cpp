// The draggable care item: where each kind of item must be let go, what a use takes and gives,
// the scrubbing, the pulse, and which item comes next when one runs out.
#include "HomeFixture.h"

#include "platform/core/Log.h"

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
    const Vector3 kAway{-2.2f, 2.5f, 0};
};

TEST_F(ItemTest, TouchingTheMouthAndTheShellFollowsTheContacts) {
    Hold(ItemCategory::fruit, 0);
    Step();
    EXPECT_FALSE(item->inMouth);
    DragTo(kMouth);
    EXPECT_TRUE(item->inMouth);
    DragTo(kShell);
    EXPECT_FALSE(item->inMouth);
    EXPECT_TRUE(item->onSHell);
    DragTo(kAway);
    EXPECT_FALSE(item->onSHell);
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
    Hold(ItemCategory::fruit, 1, 2);  // 12 hunger, 2 health, 2 happy, 3 energy, 4 experience
    DragTo(kMouth);
    item->Release();
    EXPECT_EQ(Count("fruit1"), 1);
    EXPECT_FLOAT_EQ(stats->hunger, 62);
    EXPECT_FLOAT_EQ(stats->health, 62);
    EXPECT_FLOAT_EQ(stats->happy, 52);
    EXPECT_FLOAT_EQ(stats->energy, 63);
    EXPECT_FLOAT_EQ(stats->experience, 4);
    // The gains are in the save with the count, not two seconds later.
    EXPECT_FLOAT_EQ(store->GetFloat(keys::kHunger), 62);
    EXPECT_FLOAT_EQ(store->GetFloat(keys::kExperience), 4);
    EXPECT_EQ(face->stage, Stage::Eating);
    EXPECT_FLOAT_EQ(look->stains[0]->color.a, 0.1f);
    EXPECT_EQ(Alive("Crumbs(Clone)"), 1);
    EXPECT_EQ(item->GetTransform().Position(), kRest);
    EXPECT_EQ(item->currentItem->ID, 1);  // one left: the same item stays in hand
    RunSeconds(2.1);
    EXPECT_EQ(face->stage, Stage::Normal);
}

TEST_F(ItemTest, SoapIsUsedWhereverItIsLetGoEvenWithoutScrubbing) {
    InRoom(1);
    Hold(ItemCategory::soap, 0, 3);  // 4 health, 5 happy
    EXPECT_EQ(item->category, Item::Category::BathCategory);
    DragTo(kAway);
    item->Release();
    EXPECT_EQ(Count("soap0"), 2);
    EXPECT_FLOAT_EQ(stats->happy, 55);
    EXPECT_FLOAT_EQ(look->stains[0]->color.a, 0.0f);
}

TEST_F(ItemTest, TheSpongeScrubsOnlyOverTheShellAStepPerFrameWithAnEffectEachTime) {
    InRoom(1);
    for (auto& s : look->stains) s->color.a = 0.5f;
    Hold(ItemCategory::sponge, 1);
    DragTo(kAway, 4);
    EXPECT_FLOAT_EQ(look->stains[0]->color.a, 0.5f);
    item->Drag(kShell);
    Step();  // the contact arrives with the step
    const float before = look->stains[0]->color.a;
    const int effects = Alive("Foam(Clone)");
    for (int i = 0; i < 5; ++i) DragTo(kShell, 1);
    EXPECT_NEAR(look->stains[0]->color.a, before - 5 * 0.005f, 1e-6);
    EXPECT_NEAR(store->GetFloat(keys::kStains), before - 5 * 0.005f, 1e-6);
    EXPECT_EQ(Alive("Foam(Clone)"), effects + 5);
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
    Hold(ItemCategory::pils, 0, 2);  // 15 health
    EXPECT_EQ(item->category, Item::Category::FoodCategory);
    DragTo(kShell);
    item->Release();
    EXPECT_EQ(Count("pils0"), 2);
    DragTo(kMouth);
    item->Release();
    EXPECT_EQ(Count("pils0"), 1);
    EXPECT_FLOAT_EQ(stats->health, 75);
}

TEST_F(ItemTest, UsingUpTheLastOneMovesOnInTableOrderThenTheItemVanishes) {
    InRoom(1);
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

// ---------------------------------------------------------------- nothing for free

// The last apple eaten, the fridge's button for it goes at once, and a press on a button kept
// from before (a list that had not caught up) hands out nothing: the count stays at zero.
TEST_F(ItemTest, TheLastOneUsedTakesItsFridgeButtonAndALeftoverButtonGivesNothing) {
    store->SetInt("fruit2", 1);
    Hold(ItemCategory::fruit, 0, 1);
    rooms->openButton->Click();
    RunSeconds(0.5);
    ASSERT_NE(Listed("fruit0"), nullptr);
    Ref<home::ButtonItemController> leftover = Listed("fruit0")->GetComponent<home::ButtonItemController>();
    DragTo(kMouth);
    item->Release();
    EXPECT_EQ(Count("fruit0"), 0);
    EXPECT_EQ(Listed("fruit0"), nullptr);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"ShopButton", "fruit2"}));
    EXPECT_EQ(item->currentItem->category, ItemCategory::fruit);
    EXPECT_EQ(item->currentItem->ID, 2);  // moved on to what is held

    const float hunger = stats->hunger;
    ASSERT_NE(leftover.Get(), nullptr);  // gone at the end of the frame; still pressable now
    leftover->PickItem();
    EXPECT_EQ(item->currentItem->ID, 2) << "a used-up item is not handed out";
    item->currentItem = Def(ItemCategory::fruit, 0);  // had it reached the hand anyway
    DragTo(kMouth);
    item->Release();
    EXPECT_EQ(Count("fruit0"), 0);
    EXPECT_FLOAT_EQ(stats->hunger, hunger);
    EXPECT_EQ(face->stage, Stage::ClosedMouth);
    EXPECT_EQ(item->currentItem->ID, 2);
    EXPECT_EQ(Count("fruit2"), 1);
}

// A fridge button pressed in the very frame it shows (the list comes in one button at a time)
// hands over the item with its picture, as one pressed later does.
TEST_F(ItemTest, AFridgeButtonPressedAsItAppearsHandsOverTheItemWithItsPicture) {
    store->SetInt("fruit1", 2);
    rooms->openButton->Click();
    for (int i = 0; i < 200 && !Listed("fruit1"); ++i) Step();
    ASSERT_NE(Listed("fruit1"), nullptr);
    Click("fruit1");
    ASSERT_TRUE(item->currentItem.has_value());
    EXPECT_EQ(item->currentItem->ID, 1);
    ASSERT_NE(item->Renderer()->sprite, nullptr) << "the item in the hand has no picture";
    EXPECT_EQ(item->Renderer()->sprite, Resources::LoadSprite(Def(ItemCategory::fruit, 1).sprite));
}

// A shop list showing while the last one is used shows the new count too.
TEST_F(ItemTest, AShopListShowingTheItemShowsItsCountFallToZero) {
    Hold(ItemCategory::fruit, 0, 1);
    rooms->openButton->Click();
    Step();
    Click("ShopButton");
    RunSeconds(0.5);
    Click("Category0");
    RunSeconds(0.5);
    ASSERT_NE(Listed("fruit0"), nullptr);
    EXPECT_EQ(Listed("fruit0")->GetComponent<home::ButtonItemController>()->amountText->text, "1");
    DragTo(kMouth);
    item->Release();
    ASSERT_NE(Listed("fruit0"), nullptr) << "the shop keeps selling it";
    EXPECT_EQ(Listed("fruit0")->GetComponent<home::ButtonItemController>()->amountText->text, "0");
}

// If the save will not take the new count, the item is not used: nothing is given and the
// count, the needs and the face stay as they were.
TEST_F(ItemTest, AUseTheSaveRefusesChangesNothing) {
    Hold(ItemCategory::fruit, 1, 2);
    DragTo(kMouth);
    ASSERT_TRUE(store->SetRefuseWrites(true));
    LogCapture log;
    item->Release();
    EXPECT_EQ(Count("fruit1"), 2);
    EXPECT_FLOAT_EQ(stats->hunger, 50);
    EXPECT_FLOAT_EQ(stats->experience, 0);
    EXPECT_FLOAT_EQ(look->stains[0]->color.a, 0.0f);
    EXPECT_NE(face->stage, Stage::Eating);
    EXPECT_EQ(item->GetTransform().Position(), kRest);
    EXPECT_FALSE(log.Texts(LogLevel::Error).empty());
    ASSERT_TRUE(store->SetRefuseWrites(false));
    DragTo(kMouth);
    item->Release();
    EXPECT_EQ(Count("fruit1"), 1);
    EXPECT_FLOAT_EQ(stats->hunger, 62);
    EXPECT_EQ(SaveStore::Open(dir / "save.db")->GetInt("fruit1"), 1);
}

}  // namespace
