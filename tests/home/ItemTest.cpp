// The draggable care item: where each kind of item must be let go, what a use takes and gives,
// the scrubbing, the pulse, and which item comes next when one runs out.
#include "HomeFixture.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Graphic.h"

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

TEST_F(ItemTest, FoodLetGoAwayFromTheTurtleGoesBackAndNothingIsUsed) {
    Hold(ItemCategory::fruit, 1, 2);
    DragTo(kAway);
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

// Food is eaten wherever on the turtle it is let go, as a tap there feeds it; beside it, kept.
struct DropCase {
    const char* where;
    bool eaten;
};
struct FoodDropTest : ItemTest, ::testing::WithParamInterface<DropCase> {
    Vector3 At(const std::string& where) const {
        if (where == "head") return engine.Find("HeadBody")->transform.Position() + Vector3{0, 0.5f, 0};
        if (where == "shell") return kShell;
        if (where == "mouth") return kMouth;
        return kAway;
    }
};

TEST_P(FoodDropTest, FoodLetGoAnywhereOnTheTurtleIsEaten) {
    const DropCase c = GetParam();
    Hold(ItemCategory::fruit, 1, 2);  // 12 hunger
    DragTo(At(c.where));
    item->Release();
    EXPECT_EQ(Count("fruit1"), c.eaten ? 1 : 2);
    EXPECT_FLOAT_EQ(stats->hunger, c.eaten ? 62 : 50);
    EXPECT_EQ(face->stage, c.eaten ? Stage::Eating : Stage::ClosedMouth);
    EXPECT_EQ(item->GetTransform().Position(), kRest);
}

INSTANTIATE_TEST_SUITE_P(Where, FoodDropTest,
                         ::testing::Values(DropCase{"mouth", true}, DropCase{"head", true}, DropCase{"shell", true},
                                           DropCase{"away", false}),
                         [](const auto& p) { return std::string(p.param.where); });

// What draws, in order: which sprites reach the screen and when.
struct DrawOrder final : Renderer {
    std::vector<const Sprite*> sprites;
    bool IsNull() const override { return false; }
    int Width() const override { return 1080; }
    int Height() const override { return 1920; }
    void BeginFrame(Color) override { sprites.clear(); }
    void Draw(const SpriteDraw& d) override { sprites.push_back(d.sprite); }
    void DrawText(const TextDraw&) override {}
    void SetClip(const RectF*) override {}
    void EndFrame() override {}
    bool SavePng(const std::filesystem::path&) override { return true; }
    long At(const Sprite* s) const {
        for (std::size_t i = 0; i < sprites.size(); ++i)
            if (sprites[i] == s) return static_cast<long>(i);
        return -1;
    }
};

// Feeding with the fridge's list open, as a player does: the apple picked from the list is drawn
// over the list while dragged, the list shrinks up off the turtle's face, and the apple let go on
// the face is eaten; the list comes back after.
TEST_F(ItemTest, FeedingWithTheListOpenShowsTheAppleAndTheFaceAndTheListComesBack) {
    store->SetInt("fruit0", 1);
    rooms->openButton->Click();
    for (int i = 0; i < 100 && !Listed("fruit0"); ++i) Step();
    Step();
    Click("fruit0");
    SceneObject* panel = spawner->Panel.Get();
    ASSERT_TRUE(panel->ActiveSelf());
    const Vector3 head = engine.Find("HeadBody")->transform.Position();
    const Camera* camera = Camera::Main();
    auto listUnder = [&](Vector3 world) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        const Graphic* hit = UiSystem::RaycastScreen({screen.x, screen.y});
        for (const SceneObject* o = hit ? &hit->Object() : nullptr; o; o = o->Parent())
            if (o == panel) return true;
        return false;
    };
    ASSERT_TRUE(listUnder(head)) << "the open list covers the face";
    const Vector2 rest = panel->GetComponent<UiRect>()->AnchoredPosition();

    DrawOrder order;
    systems.render->SetRenderer(&order);
    DragTo(head, 40);
    systems.render->SetRenderer(&renderer);
    const long apple = order.At(item->Renderer()->sprite.get());
    const long list = order.At(panel->GetComponent<Image>()->sprite.get());
    ASSERT_GE(list, 0);
    EXPECT_GT(apple, list) << "the dragged apple is drawn over the list";
    EXPECT_FALSE(listUnder(head)) << "the list stepped off the face";
    EXPECT_FALSE(listUnder(kMouth));
    EXPECT_TRUE(panel->ActiveSelf()) << "the list stays open";

    item->Release();
    EXPECT_EQ(Count("fruit0"), 0);
    EXPECT_EQ(face->stage, Stage::Eating);
    Step(40);
    EXPECT_FLOAT_EQ(panel->GetComponent<UiRect>()->localScale.x, 1.0f);
    EXPECT_EQ(panel->GetComponent<UiRect>()->AnchoredPosition(), rest);
    EXPECT_FALSE(item->Renderer()->overCanvases) << "at rest the item is part of the room again";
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

TEST_F(ItemTest, InTheLaboratoryMedicineIsFoodAndMustGoOnTheTurtle) {
    InRoom(4);
    Hold(ItemCategory::pils, 0, 2);  // 15 health
    EXPECT_EQ(item->category, Item::Category::FoodCategory);
    DragTo(kAway);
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
