// The home menu's lists, the item buttons and purchases, the stat pop-ups and the energy test
// of the games list.
#include "HomeFixture.h"

#include "platform/resources/Strings.h"
#include "platform/core/NumberFormat.h"

using namespace engine;
using home::ButtonItemController;
namespace keys = foundation::SaveKeys;

namespace {

// Drives the menu through its real buttons and reads the list back by object name. Item counts for
// a test go into the store before Begin, or at least before the list that shows them is opened.
struct MenuTest : HomeFixture {
    // The room is written after Save and before Start, because the scene takes its starting room
    // from the store. The tests use 1 for the bathroom, 2 for the bedroom, 3 for the games and 4
    // for the laboratory.
    void Begin(float energy = 60, float money = 500, int lvl = 1, int room = 0) {
        Save(energy, 60, money, lvl);
        store->SetInt(keys::kRoomID, room);
        Start();
    }
    // Runs frames until the list stops filling.
    void Fill() { RunSeconds(1.0); }
    // Null when the name is not in the list. A rebuilt list has new buttons, so a pointer from
    // here is good until the next rebuild.
    ButtonItemController* ControllerOf(const std::string& name) const {
        SceneObject* o = Listed(name);
        return o ? o->GetComponent<ButtonItemController>() : nullptr;
    }
    // Looks the button up anew on each call, so a press after a rebuild reaches the present
    // button. A failed ASSERT leaves this helper, not the test that called it.
    void ClickListed(const std::string& name) {
        SceneObject* o = Listed(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<Button>()->Click();
    }
    void OpenMenu() {
        rooms->openButton->Click();
        Fill();
    }
    // A category list in the open menu, as a purchase rebuilds it (reload) or a tile opens it.
    void OpenCategory(const std::string& name, bool reload) {
        // The open button starts the fridge list first, and the category list then takes its
        // place. With reload the buttons are there after one Step; without it they come in one by
        // one and the caller has to Fill.
        rooms->openButton->Click();
        spawner->StartCategoryList(name, reload);
    }
};

// The order comes from the category row and then the ID, not from the order of saving: fruit2 is
// stored first but listed after fruit0. fruit1 has a count of zero and is left out.
TEST_F(MenuTest, TheFridgeListsHeldItemsUnderTheShopButton) {
    store->SetInt("fruit2", 1);
    store->SetInt("fruit0", 3);
    store->SetInt("fruit1", 0);
    store->SetInt("vege1", 2);
    Begin();
    OpenMenu();
    EXPECT_TRUE(spawner->Panel->ActiveSelf());
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"ShopButton", "fruit0", "fruit2", "vege1"}));
    EXPECT_EQ(ControllerOf("fruit0")->amountText->text, "3");
    EXPECT_FALSE(ControllerOf("fruit0")->priceField->ActiveSelf());
    EXPECT_EQ(ControllerOf("vege1")->buttonImage->sprite->ResourcePath(), "Items/vege/1");
}

// A room and the exact list its fridge must show when the same seven items are held in each case.
struct FridgeRowCase {
    int room;
    std::vector<std::string> listed;
};

struct FridgeRowTest : MenuTest, ::testing::WithParamInterface<FridgeRowCase> {};

TEST_P(FridgeRowTest, EachRoomsFridgeListsOnlyItsOwnCategoriesInRowOrder) {
    // potions0 is stored before pils1, yet room 4 must list pils1 first, so the order can't come
    // from the save.
    for (const char* key : {"fruit0", "soap0", "sponge1", "toothbrush0", "lamp0", "potions0", "pils1"})
        store->SetInt(key, 1);
    Begin(60, 500, 1, GetParam().room);
    OpenMenu();
    EXPECT_EQ(ListNames(), GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, FridgeRowTest,
    ::testing::Values(FridgeRowCase{0, {"ShopButton", "fruit0"}},
                      FridgeRowCase{1, {"ShopButton", "soap0", "sponge1", "toothbrush0"}},
                      FridgeRowCase{2, {"ShopButton", "lamp0"}},
                      FridgeRowCase{4, {"ShopButton", "pils1", "potions0"}}));

TEST_F(MenuTest, TheFridgeStopsAtTheFirstEmptyCategoryName) {
    // All four are held, so a gap that was merely skipped would still let brush0 and toothbrush0
    // through.
    for (const char* key : {"soap0", "sponge0", "brush0", "toothbrush0"}) store->SetInt(key, 1);
    Begin(60, 500, 1, 1);
    spawner->allCategories[1][1] = "";  // a gap in the row ends the list there
    OpenMenu();
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"ShopButton", "soap0"}));
}

// One Step is long enough for one more button and too short for two, so the count goes 2, 3, 4.
TEST_F(MenuTest, TheFridgeFillsOneButtonEvery20MillisecondsWithTheSpawnSound) {
    for (const char* key : {"fruit0", "fruit1", "fruit2"}) store->SetInt(key, 1);
    Begin();
    rooms->openButton->Click();
    EXPECT_EQ(ListNames().size(), 2u);  // the shop button and the first item at once
    Step();
    EXPECT_EQ(ListNames().size(), 3u);
    // The spawn sound has its own source, the speaker; the click sound in the next test is on
    // audioSource.
    EXPECT_TRUE(audio->speaker->IsPlaying());
    EXPECT_EQ(audio->speaker->clip, audio->buttonSpawnSound);
    Step();
    EXPECT_EQ(ListNames().size(), 4u);
}

TEST_F(MenuTest, AFridgeButtonPutsTheItemInHandAndInTheLaboratoryItIsFood) {
    store->SetInt("pils1", 1);
    Begin(60, 500, 1, 4);
    OpenMenu();
    ClickListed("pils1");
    EXPECT_EQ(item->currentItem->category, pet::ItemCategory::pils);
    // Pills count as food in the hand, so they are used like food and must be let go on the
    // turtle.
    EXPECT_EQ(item->category, home::Item::Category::FoodCategory);
    EXPECT_TRUE(item->Collider()->Enabled());
    EXPECT_EQ(item->Renderer()->sprite->ResourcePath(), "Items/pils/1");
    EXPECT_EQ(audio->audioSource->clip, audio->clickSound);
}

TEST_F(MenuTest, TheShopListsTheRoomsCategoryTilesAndEachOpensItsColumn) {
    Begin(60, 500, 1, 1);
    OpenMenu();
    ClickListed("ShopButton");
    Fill();
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Category0", "Category1", "Category2", "Category3"}));
    EXPECT_EQ(spawner->resources[2]->ResourcePath(), "Buttons/BathCategory/2");
    ClickListed("Category1");
    Fill();
    // The second tile opens the row's second category. The shop lists the whole column, though
    // none of these is held, where the fridge would show nothing.
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"sponge0", "sponge1", "sponge2"}));
    EXPECT_TRUE(ControllerOf("sponge0")->inShop);
}

// An item is for sale when its ID is at most the level. Above that it is locked, but one offered
// for an ad keeps its own picture where a plain locked one shows the lock.
TEST_F(MenuTest, ShopButtonsShowPriceLockOrAdOfferByLevel) {
    Begin(60, 500, 1);
    OpenCategory("lolipop", true);
    Step();
    ButtonItemController* forSale = ControllerOf("lolipop1");  // ID 1 at level 1
    EXPECT_FALSE(forSale->isLocked);
    EXPECT_TRUE(forSale->priceField->ActiveSelf());
    EXPECT_EQ(forSale->priceText->text, "14");
    // One listener means one action per press; a second one left on the button would run both.
    EXPECT_EQ(forSale->Object().GetComponent<Button>()->ListenerCount(), 1);
    ButtonItemController* byAd = ControllerOf("lolipop2");  // above the level, but offered for an ad
    EXPECT_TRUE(byAd->isLocked);
    EXPECT_FALSE(byAd->priceField->ActiveSelf());
    EXPECT_EQ(byAd->buttonImage->sprite->ResourcePath(), "Items/lolipop/2");
    EXPECT_EQ(byAd->Object().GetComponent<Button>()->ListenerCount(), 1);
}

TEST_F(MenuTest, AtLevelThreeIdThreeIsForSaleAndIdFourIsLocked) {
    // Two are held although the item is locked at level 3, which shows that the lock hides the
    // count and that pressing leaves it alone.
    store->SetInt("fruit4", 2);
    Begin(60, 500, 3);
    OpenCategory("fruit", true);
    Step();
    EXPECT_FALSE(ControllerOf("fruit3")->isLocked);
    EXPECT_TRUE(ControllerOf("fruit3")->priceField->ActiveSelf());
    ButtonItemController* locked = ControllerOf("fruit4");
    EXPECT_TRUE(locked->isLocked);
    EXPECT_EQ(locked->buttonImage->sprite->ResourcePath(), "lock");
    EXPECT_EQ(locked->amountText->text, "");
    EXPECT_FALSE(locked->priceField->ActiveSelf());
    // Its one action shows what it is and the level that sells it, and buys nothing.
    EXPECT_EQ(locked->Object().GetComponent<Button>()->ListenerCount(), 1);
    // Two presses, because on an item for sale the first shows it and the second buys it.
    ClickListed("fruit4");
    ClickListed("fruit4");
    EXPECT_EQ(Count("fruit4"), 2);
    EXPECT_FLOAT_EQ(pet::Stats::money, 500.0f);
    // The lock says from which level the item is sold; an item for sale has no such tag.
    EXPECT_TRUE(locked->unlockLevel->Object().ActiveInHierarchy());
    EXPECT_EQ(locked->unlockLevel->text, "Level 4");
    EXPECT_FALSE(ControllerOf("fruit3")->unlockLevel->Object().ActiveInHierarchy());
    Strings::SetLanguage("pl");
    EXPECT_EQ(locked->unlockLevel->text, "Poziom 4");
    Strings::SetLanguage("en");
}

// One tile, by room and object name, with its label in both languages.
struct CategoryNameCase {
    int room;
    const char* tile;
    const char* english;
    const char* polish;
};

// Each room's shop tiles carry the name of the category they open, first and last of each row.
const CategoryNameCase kCategoryNames[] = {
    {0, "Category0", "Fruit", "Owoce"},          {0, "Category11", "Spicy", "Ostre"},
    {1, "Category0", "Soap", "Mydło"},           {1, "Category3", "Toothbrushes", "Szczoteczki"},
    {2, "Category0", "Lamps", "Lampy"},          {4, "Category0", "Pills", "Pigułki"},
    {4, "Category1", "Potions", "Mikstury"},
};

TEST_F(MenuTest, EveryShopTileIsNamedInBothLanguages) {
    for (const CategoryNameCase& c : kCategoryNames) {
        SCOPED_TRACE(std::string("room ") + std::to_string(c.room) + " " + c.tile);
        // The scene is started again for each case, as the room is read from the save at the
        // start.
        Begin(60, 500, 1, c.room);
        OpenMenu();
        ClickListed("ShopButton");
        Fill();
        SceneObject* tile = Listed(c.tile);
        ASSERT_NE(tile, nullptr);
        SceneObject* tag = tile->FindChild("NameTag");
        ASSERT_NE(tag, nullptr);
        EXPECT_TRUE(tag->ActiveInHierarchy());
        EXPECT_EQ(tag->FindChild("Name")->GetComponent<Text>()->text, c.english);
        // The tag found before the switch is read again after it, so the label has to change in
        // place, without a new list.
        Strings::SetLanguage("pl");
        EXPECT_EQ(tag->FindChild("Name")->GetComponent<Text>()->text, c.polish);
        Strings::SetLanguage("en");
        // Closes the menu before the next case starts its own scene.
        Click("CloseButton");
    }
}

TEST_F(MenuTest, BuyingWithExactlyThePriceLeavesZeroAndRebuildsTheListAtOnce) {
    Begin(60, 7, 1);
    OpenCategory("fruit", false);
    Fill();
    ClickListed("fruit1");  // shows it
    ClickListed("fruit1");  // 7 coins
    // A price equal to the money is enough here: 7 - 7 = 0. A room colour, tested further down,
    // needs more than its price.
    EXPECT_FLOAT_EQ(pet::Stats::money, 0.0f);
    EXPECT_EQ(Count("fruit1"), 1);
    EXPECT_FLOAT_EQ(store->GetFloat(keys::kMoney), 0.0f) << "the coins leave the save with the purchase";
    // The purchase starts the rebuild, and the new buttons are looked up after this step.
    Step();
    // Rebuilt in one step: every button is back, the bought one showing one more.
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"fruit0", "fruit1", "fruit2", "fruit3", "fruit4", "fruit5"}));
    EXPECT_EQ(ControllerOf("fruit1")->amountText->text, "1");
    ClickListed("fruit0");  // shows it
    ClickListed("fruit0");  // 4 coins with none left
    EXPECT_EQ(Count("fruit0"), 0);
    EXPECT_FLOAT_EQ(pet::Stats::money, 0.0f);
}

// A shop item shows its name, what it gives each need and its price (or the level that sells it)
// at the first press; only a press on the item shown buys, and again after the list is rebuilt.
TEST_F(MenuTest, AShopItemShowsWhatItIsBeforeTheNextPressBuysIt) {
    Begin(60, 500, 1);
    OpenCategory("fruit", false);
    Fill();
    // Looked up through the panel while still hidden; the same strip is then watched through the
    // whole test.
    SceneObject* strip = Descendant(*spawner->Panel, "ItemDetails");
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->ActiveSelf());
    // Finds the text anew on each call, so it gives what the strip shows at that moment.
    auto shown = [&](const char* name) { return Descendant(*strip, name)->GetComponent<Text>()->text; };

    ClickListed("fruit1");
    ASSERT_TRUE(strip->ActiveInHierarchy());
    EXPECT_EQ(shown("ItemName"), "Fruit");
    const pet::ItemDefinition& apple = Def(pet::ItemCategory::fruit, 1);
    const char* needs[] = {"Bonushunger", "Bonushealth", "Bonushappy", "Bonusenergy"};
    // The first four entries of statToIncrease are hunger, health, happy and energy, in the order
    // of needs. A plus is put before a gain; a loss has its own minus sign and zero stays bare.
    for (std::size_t i = 0; i < 4; ++i) {
        const float gain = apple.statToIncrease[i];
        EXPECT_EQ(shown(needs[i]), (gain > 0 ? "+" : "") + engine::NumberFormat::Float(gain)) << needs[i];
        EXPECT_TRUE(Descendant(*strip, std::string(needs[i]) + "Icon")->GetComponent<Image>()->sprite) << "each gain has its icon";
    }
    EXPECT_EQ(shown("ItemPrice"), "7");
    EXPECT_EQ(shown("ItemHint"), "Tap again to buy");
    EXPECT_EQ(Count("fruit1"), 0);
    EXPECT_FLOAT_EQ(pet::Stats::money, 500.0f);

    ClickListed("fruit0");  // another item: shown, not bought
    EXPECT_EQ(shown("ItemPrice"), "4");
    EXPECT_EQ(Count("fruit0"), 0);
    EXPECT_EQ(Count("fruit1"), 0);
    // The second press in a row on fruit0 buys it: 500 - 4 = 496. fruit1, shown earlier, can't be
    // bought by this press.
    ClickListed("fruit0");
    EXPECT_EQ(Count("fruit0"), 1);
    EXPECT_FLOAT_EQ(pet::Stats::money, 496.0f);
    Step();  // the list is rebuilt; the apple stays shown, so one press buys another
    EXPECT_TRUE(strip->ActiveInHierarchy());
    ClickListed("fruit0");
    EXPECT_EQ(Count("fruit0"), 2);
    // Lets the list rebuild after the purchase before the next button is looked up.
    Step();

    // A locked item takes over the strip too, so fruit0 is no longer the item shown and its next
    // press can't buy. The money stays at 496 - 4 = 492.
    ClickListed("fruit3");  // locked at level 1
    EXPECT_EQ(shown("ItemHint"), "Sold from level 3");
    ClickListed("fruit0");
    EXPECT_EQ(Count("fruit0"), 2) << "the press after a locked item only shows";
    EXPECT_FLOAT_EQ(pet::Stats::money, 492.0f);

    Click("BackButton");
    EXPECT_FALSE(strip->ActiveSelf()) << "another list forgets the item";
}

// The count held before a purchase, the count after it and the coins left.
struct CountLimitCase {
    int held;
    int after;
    float money;  // from 100, fruit1 costing 7
};
struct CountLimitTest : MenuTest, ::testing::WithParamInterface<CountLimitCase> {};

// A count counts up to the top of its range and no further; there the purchase takes no coins.
TEST_P(CountLimitTest, APurchaseAddsOneUpToTheTopOfTheCountAndIsRefusedThere) {
    const CountLimitCase c = GetParam();
    Begin(60, 100, 1);
    // Set after the start but before the list opens, so the list and the purchase both see this
    // count.
    store->SetInt("fruit1", c.held);
    OpenCategory("fruit", false);
    Fill();
    ClickListed("fruit1");  // shows it
    ClickListed("fruit1");
    EXPECT_EQ(Count("fruit1"), c.after);
    EXPECT_FLOAT_EQ(pet::Stats::money, c.money);
    // Play and save must agree in both outcomes: 100 - 7 = 93 when bought, 100 when refused.
    EXPECT_FLOAT_EQ(store->GetFloat(keys::kMoney), c.money);
}

// One below the top still takes one more, 2147483646 to 2147483647. At the top another would
// overflow the int, so the purchase is refused.
INSTANTIATE_TEST_SUITE_P(Counts, CountLimitTest,
                         ::testing::Values(CountLimitCase{0, 1, 93.0f}, CountLimitCase{2147483646, 2147483647, 93.0f},
                                           CountLimitCase{2147483647, 2147483647, 100.0f}));

// A purchase is the coins and the item together: if the save refuses it, neither changes,
// in the save or in play, and the next purchase after the save recovers goes through whole.
TEST_F(MenuTest, APurchaseTheSaveRefusesKeepsTheCoinsAndGivesNothing) {
    Begin(60, 100, 1);
    OpenCategory("fruit", true);
    Step();
    ClickListed("fruit1");  // shows it
    // Writes are refused after the showing press, so the next press is a real attempt to buy.
    ASSERT_TRUE(store->SetRefuseWrites(true));
    ClickListed("fruit1");
    EXPECT_FLOAT_EQ(pet::Stats::money, 100.0f);
    EXPECT_EQ(Count("fruit1"), 0);
    EXPECT_FLOAT_EQ(store->GetFloat(keys::kMoney), 100.0f);
    SceneObject& cover = engine.CreateObject("BuyCover");
    // BuyColor takes the cover to remove from the UI's selection, not from an argument, so it must
    // be selected first.
    UiSystem::SetSelected(&cover);
    // 100 coins are more than the 50 a colour needs, so the refused write is what stops this one.
    buy->BuyColor(3);
    EXPECT_FALSE(store->HasKey("roomColor3"));
    EXPECT_FLOAT_EQ(pet::Stats::money, 100.0f);
    EXPECT_FALSE(cover.IsRemoved()) << "the colour stays covered";

    ASSERT_TRUE(store->SetRefuseWrites(false));
    // One press is enough: the refused purchase left fruit1 as the item shown.
    ClickListed("fruit1");
    EXPECT_FLOAT_EQ(pet::Stats::money, 93.0f);
    // Opens the file a second time, so the coins and the item are checked as stored and not as the
    // running store holds them.
    auto reopened = SaveStore::Open(dir / "save.db");
    EXPECT_EQ(reopened->GetInt("fruit1"), 1);
    EXPECT_FLOAT_EQ(reopened->GetFloat(keys::kMoney), 93.0f);
}

// The test is strict: exactly 50 coins are refused, and 50.5 pass and leave 0.5.
TEST_F(MenuTest, ARoomColourNeedsMoreThanFiftyCoins) {
    Begin(60, 50, 1);
    buy->BuyColor(7);
    EXPECT_FALSE(store->HasKey("roomColor7"));
    EXPECT_FLOAT_EQ(pet::Stats::money, 50.0f);
    pet::Stats::money = 50.5f;
    SceneObject& cover = engine.CreateObject("BuyCover");
    UiSystem::SetSelected(&cover);
    buy->BuyColor(7);
    EXPECT_EQ(Count("roomColor7"), 1);
    EXPECT_FLOAT_EQ(pet::Stats::money, 0.5f);
    EXPECT_TRUE(cover.IsRemoved());
}

TEST_F(MenuTest, TheBackButtonWalksFromCategoryToShopToFridge) {
    store->SetInt("soap0", 1);
    Begin(60, 500, 1, 1);
    OpenMenu();
    ClickListed("ShopButton");
    Fill();
    ClickListed("Category0");
    Fill();
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"soap0", "soap1", "soap2"}));
    // One soap is already held, and the shop still shows its price.
    EXPECT_EQ(ControllerOf("soap0")->priceText->text, "8");
    spawner->loadPreviousPanelButton->Click();
    Fill();
    EXPECT_EQ(ListNames().size(), 4u);  // the bathroom's four category tiles
    EXPECT_EQ(ListNames().front(), "Category0");
    spawner->loadPreviousPanelButton->Click();
    Fill();
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"ShopButton", "soap0"}));
}

// The back button works from the room at the moment of the press, not from the room the list was
// opened in: one bedroom tile, not the bathroom's four.
TEST_F(MenuTest, BackFromACategoryGoesToTheShopOfTheRoomThePlayerIsIn) {
    Begin(60, 500, 1, 1);
    OpenMenu();
    ClickListed("ShopButton");
    Fill();
    ClickListed("Category0");
    Fill();
    rooms->ChangeRoom(1);  // into the bedroom with the soap list still showing
    spawner->loadPreviousPanelButton->Click();
    Fill();
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Category0"}));
    EXPECT_EQ(spawner->resources[0]->ResourcePath(), "Buttons/BedCategory/0");
}

// The fridge list puts up ShopButton and fruit0 at once, so the new list must clear those as well
// as stop the rest. A second is far longer than the old list would need to add its items, so a
// routine still running would show.
TEST_F(MenuTest, ANewListStopsTheOneStillFilling) {
    for (const char* key : {"fruit0", "fruit1", "fruit2", "vege0", "vege1"}) store->SetInt(key, 1);
    Begin();
    rooms->openButton->Click();
    spawner->StartCategoryList("vege", true);
    RunSeconds(1.0);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"vege0", "vege1", "vege2", "vege3", "vege4"}));
}

TEST_F(MenuTest, TheGamesRoomShowsTheGamesAndPositionIStartsBuildIndexIPlusTwo) {
    Begin(60, 500, 1, 3);
    rooms->openButton->Click();
    // Read without a Fill, so the games must all be listed at once. Game5 stands at position 3,
    // and 3 + 2 = 5 is the scene it starts.
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Game2", "Game3", "Game4", "Game5", "Game6", "Game7"}));
    ClickListed("Game5");
    Step();
    EXPECT_EQ(engine.ActiveSceneIndex(), 5);
}

// An energy level and whether a minigame starts with it.
struct EnergyCase {
    float energy;
    bool starts;
};
struct GameEnergyTest : MenuTest, ::testing::WithParamInterface<EnergyCase> {};

TEST_P(GameEnergyTest, AMinigameNeedsEnergyAboveTen) {
    Begin(GetParam().energy, 500, 1, 3);
    spawner->LoadScene(2);
    Step();
    // Index 0 is the home scene, so a refused start stays there and puts up the energy pop-up,
    // statInfo[3].
    EXPECT_EQ(engine.ActiveSceneIndex(), GetParam().starts ? 2 : 0);
    if (!GetParam().starts) {
        EXPECT_TRUE(info->alreadyActive);
        EXPECT_TRUE(info->statInfo[3]->Object().ActiveSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Energy, GameEnergyTest, ::testing::Values(EnergyCase{10.0f, false}, EnergyCase{10.5f, true}));

TEST_F(MenuTest, TheEnergyPopUpBreathesHidesAfterTenSecondsAndASecondRefusalDoesNothing) {
    Begin(5, 500, 1, 3);
    spawner->LoadScene(4);
    RunSeconds(1.0);
    auto* rect = info->statInfo[3]->Object().GetComponent<UiRect>();
    const double t = engine.GameTime();
    // The pulse moves one unit per second, so 0.03 allows for a small gap between the pop-up's
    // last update and the time read here.
    EXPECT_NEAR(rect->localScale.x, home::StatsInfo::PulseAt(t), 0.03);
    EXPECT_EQ(rect->localScale.z, 0.0f);
    // The second refusal comes one second in. The pop-up is still up at 9.5 seconds and gone at
    // 10.5; had this call started the ten seconds again, it would last until 11.
    spawner->LoadScene(4);
    RunSeconds(8.5);
    EXPECT_TRUE(info->alreadyActive);
    RunSeconds(1.0);
    EXPECT_FALSE(info->alreadyActive);
    EXPECT_FALSE(info->statInfo[3]->Object().ActiveSelf());
    EXPECT_EQ(info->time, 0.0f);
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
}

// The size rises by one per second up to 1.55, half of 3.1, and falls back at the same rate: at
// 2.325 it is 3.1 - 2.325 = 0.775. It depends on the time alone, so no scene is needed.
TEST(StatsInfoPulse, SwingsFromZeroToOneAndAHalfAndBackEvery3Point1Seconds) {
    EXPECT_FLOAT_EQ(home::StatsInfo::PulseAt(0.0), 0.0f);
    EXPECT_FLOAT_EQ(home::StatsInfo::PulseAt(0.775), 0.775f);
    EXPECT_FLOAT_EQ(home::StatsInfo::PulseAt(1.55), 1.55f);
    // Where the period wraps, a floating-point remainder may land just beside the exact value, so
    // this and the last check allow a small difference.
    EXPECT_NEAR(home::StatsInfo::PulseAt(3.1), 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(home::StatsInfo::PulseAt(2.325), 0.775f);
    EXPECT_NEAR(home::StatsInfo::PulseAt(3.1 + 0.775), 0.775f, 1e-5);
}

}  // namespace
