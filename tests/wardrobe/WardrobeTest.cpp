// The wardrobe scene as the program builds it, with the real catalogue and the built assets, over
// a save file of the test's own, driven by clicks on its controls by name.
#include "foundation/SaveKeys.h"
#include "pet/OutfitPalette.h"
#include "home/ColorsManager.h"
#include "home/HomeContent.h"
#include "home/HomeScene.h"
#include "pet/CatalogueManager.h"
#include "pet/Stats.h"
#include "pet/UIController.h"
#include "pet/WearData.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Strings.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "support/RecordingAccount.h"
#include "support/ScratchDir.h"
#include "wardrobe/DebugLines.h"
#include "wardrobe/TurtleEditorManager.h"
#include "wardrobe/WardrobeScene.h"

#include <gtest/gtest.h>

#include "foundation/SceneAds.h"
#include "support/HouseAdsScope.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

using engine::SceneObject;
using wardrobe::TurtleEditorManager;

namespace {

// Empty pieces are kept, so the result has one piece more than the text has bars: "0|5" gives two,
// "0||5" three, and an empty text one empty piece. The tests count owned wearables by this size.
std::vector<std::string> Split(const std::string& owned) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The comparison takes in the end itself so that a closing bar yields its empty last piece:
    // for "0|" the second turn starts at 2, the size, and adds "". After the last piece start is
    // size + 1, which ends the loop.
    while (start <= owned.size()) {
        std::size_t bar = owned.find('|', start);
        if (bar == std::string::npos) bar = owned.size();
        pieces.push_back(owned.substr(start, bar - start));
        start = bar + 1;
    }
    return pieces;
}

// Gives each test a save file of its own, a fixed random seed and a fixed clock, and registers
// both scenes without loading one. A test first writes what the save or the balance should hold,
// then calls Start, since the wardrobe reads its starting state as it comes up.
struct WardrobeTest : ::testing::Test {
    WardrobeTest() {
        // Statics such as pet::Stats::money outlive a single test, and some tests count on a
        // balance of 0 without setting it, so the reset comes before the rest of the setup.
        engine::StaticState::ResetAll();
        engine::Resources::SetRoot(TP_ASSETS_DIR);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = engine::SaveStore::Open(dir / "save.db");
        engine::SaveStore::SetCurrent(store.get());
        engine::Random::Seed(11);
        engine::Clock::Set(*engine::DateTime::ParseIso("2024-01-01T10:00:00"));
        // Loaded when none is shared yet, so a catalogue still held from an earlier test is used
        // again instead of being read once more.
        if (!pet::CatalogueManager::Shared()) pet::CatalogueManager::LoadShared(TP_ASSETS_DIR);
        engine::InstallRuntime(engine, &renderer);
        // The program's scenes: home at 0, the wardrobe at 1.
        InstallHomeContent();
        engine.RegisterScene(0, "Home", BuildHomeScene);
        engine.RegisterScene(1, "Wardrobe", BuildWardrobeScene);
    }
    ~WardrobeTest() override {
        SetHomeContentBuilder(nullptr);
        pet::UIController::SetUnlockRoutine(nullptr);
        engine::StaticState::ResetAll();
        // SetCurrent was given a bare pointer into store, so it is cleared before the store is
        // destroyed, and the folder is removed after the store has let go of its file. The engine
        // member is still alive here; it is destroyed after this body ends.
        engine::SaveStore::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }
    const pet::CatalogueManager& Catalogue() const { return *pet::CatalogueManager::Shared(); }
    int Wearables() const { return static_cast<int>(Catalogue().wears.size()); }
    // Every wearable's ID joined as the save keeps them, but `missing`.
    std::string AllOwnedBut(int missing) const {
        // The list opens with 0 whatever is asked, so leaving one out works for IDs from 1 up. For
        // 5 the result runs "0|1|2|3|4|6" and on; -1 matches no ID and gives the whole catalogue.
        std::string owned = "0";
        for (int id = 1; id < Wearables(); ++id)
            if (id != missing) owned += "|" + std::to_string(id);
        return owned;
    }

    // Loads the wardrobe, gives it a frame of no length and then one of kStep, and picks up the
    // new editor. It may be called again within a test to build the scene afresh from what the
    // save holds then, which also replaces the editor pointer. ASSERT_NE needs a void function and
    // returns from this helper alone, not from the calling test.
    void Start() {
        engine.LoadScene(1);
        engine.Frame(0.0);
        engine.Frame(kStep);
        editor = TurtleEditorManager::Instance();
        ASSERT_NE(editor, nullptr);
    }
    void Step(int frames = 1) { engine.RunFrames(frames, kStep); }
    void Click(const std::string& name) { engine::UiSystem::ClickByName(engine, name); }
    // The game's clock a day on, so the free gift can be taken again.
    static void NextDay() {
        // Moves on from the present clock and not from the fixture's start, so repeated calls each
        // reach a new day at the same time of day.
        engine::Clock::Set(engine::Clock::Now() + engine::TimeSpan::FromSeconds(24 * 60 * 60));
    }
    // The text must be a valid ISO time, as the parsed optional is dereferenced without a check.
    static void SetClock(const char* iso) { engine::Clock::Set(*engine::DateTime::ParseIso(iso)); }

    // The names of a container's children that are not on their way out, in order.
    static std::vector<std::string> Standing(SceneObject* parent) {
        std::vector<std::string> names;
        // A null parent gives an empty list, so a comparison on it fails with a readable
        // difference instead of a crash.
        if (parent)
            for (SceneObject* child : parent->Children())
                if (!child->IsRemoved()) names.push_back(child->name);
        return names;
    }
    SceneObject* Panel() const { return editor->PropertiesPanel.Get(); }
    SceneObject* Grid() const { return editor->grid.Get(); }
    // Goes through all the engine's objects and passes over those of that name without a
    // SpriteRenderer, so a control sharing a name with a part of the turtle is not taken for it.
    // The result is null when nothing fits.
    engine::SpriteRenderer* Slot(const std::string& name) const {
        for (const auto& o : engine.Objects())
            if (o->name == name && o->GetComponent<engine::SpriteRenderer>()) return o->GetComponent<engine::SpriteRenderer>();
        return nullptr;
    }
    engine::Image* ImageOf(const std::string& name) const {
        // The properties panel is searched before the inventory grid, so a name standing in both
        // gives the panel's picture. Either may be null and is then skipped.
        for (SceneObject* parent : {Panel(), Grid()})
            if (parent)
                for (SceneObject* child : parent->Children())
                    if (!child->IsRemoved() && child->name == name) {
                        // The picture the button shows: an inventory card's, or the button's own.
                        if (auto* button = child->GetComponent<engine::Button>()) return button->TargetGraphic();
                        return child->GetComponent<engine::Image>();
                    }
        return nullptr;
    }
    // A colour button counts as unlocked when it shows the "Color" sprite. A button that is not in
    // the list gives false as well, so a false result means locked or absent; tests that need the
    // button to be there press it or count the list too.
    bool Unlocked(const std::string& colorButton) const {
        engine::Image* image = ImageOf(colorButton);
        return image && image->sprite == engine::Resources::LoadSprite("Color");
    }
    // Picks a part and opens its colours, the whole list built.
    void OpenColours(const std::string& part) {
        Click(part);
        Click("Property0");
        // The list starts with one colour and gains one a frame, so Color0 to Color11, the ones
        // the tests look at, need 11 frames after the press; 14 leaves a few to spare.
        Step(14);
    }
    engine::Color Palette(int i) const { return home::ColorsManager::Instance()->colors[static_cast<std::size_t>(i)]; }
    bool DialogOpen() const { return editor->UnlockPanel.Get()->ActiveSelf(); }
    foundation::SceneAds& Ads() const { return *foundation::SceneAds::Instance(); }

    // The step counts in the tests rest on this length: 50 frames make a second, so Step(52) is
    // 1.04 s and Step(100) is 2 s. Changing it shifts each of those waits.
    static constexpr double kStep = 0.02;
    std::filesystem::path dir = testsupport::TestScratchDir("tp-wardrobe");
    std::unique_ptr<engine::SaveStore> store;
    HouseAdsScope houseAds;
    // Stands above the engine because InstallRuntime receives its address: members are destroyed
    // from the last to the first, so the engine goes while the renderer is still there.
    engine::NullRenderer renderer;
    engine::Engine engine;
    TurtleEditorManager* editor = nullptr;
};

namespace keys = foundation::SaveKeys;

// ---------------------------------------------------------------- start and inventory

TEST_F(WardrobeTest, FirstStartOwnsOnlyWearableZeroAndListsHatsAtOnce) {
    // Capturing starts before the scene does, so the lines of the start and of the later fill are
    // both in the log.
    engine::LogCapture log;
    Start();
    EXPECT_EQ(store->GetString(keys::kOwnedIDs), "0");
    EXPECT_EQ(pet::WearData::ownedIDs, "0");
    EXPECT_EQ(Standing(Grid()), (std::vector<std::string>{"TakeOff", "Wear0"}));
    // A second on, the list is built again from the owned list, once: nothing is listed twice.
    Step(52);
    EXPECT_EQ(Standing(Grid()), (std::vector<std::string>{"TakeOff", "Wear0"}));
    const std::vector<std::string> lines = log.Texts();
    // The search needs the texts in a variable, so that both iterators point into one vector. The
    // two assertions then make sure that neither the found line nor the one after it is the end
    // before it is read.
    const auto wrum = std::find(lines.begin(), lines.end(), wardrobe::DebugLines::kLateStart);
    ASSERT_NE(wrum, lines.end());
    ASSERT_NE(wrum + 1, lines.end());
    EXPECT_EQ(*(wrum + 1), "0");  // the owned list, logged by the fill
}

TEST_F(WardrobeTest, AStoredOwnedListIsKept) {
    store->SetString(keys::kOwnedIDs, "0|5");
    Start();
    EXPECT_EQ(store->GetString(keys::kOwnedIDs), "0|5");
    EXPECT_EQ(pet::WearData::ownedIDs, "0|5");
}

TEST_F(WardrobeTest, InventoryListsTakeOffFirstThenTheCategoryInTheOrderWon) {
    // Of the stored pieces, 5 and 0 are hats and 2 is a pair of glasses, the empty piece between
    // the two bars gives no card, and 6 belongs to none of the tabs opened here. The hats must
    // therefore come as 5, 0, 5, in stored order and not sorted.
    store->SetString(keys::kOwnedIDs, "5|2|0||5|6");
    Start();
    Click("GlassesTab");
    EXPECT_EQ(Standing(Grid()), (std::vector<std::string>{"TakeOff", "Wear2"}));
    Click("HatTab");
    // The glasses list is gone in the same frame; a repeated ID gives the wearable twice.
    EXPECT_EQ(Standing(Grid()), (std::vector<std::string>{"TakeOff", "Wear5", "Wear0", "Wear5"}));
    EXPECT_EQ(ImageOf("TakeOff")->sprite, editor->removeWearSprite);
    EXPECT_EQ(ImageOf("Wear0")->sprite, engine::Resources::LoadSprite("Wears/hat/0"));
    Click("TeddyTab");
    // A category with nothing owned still offers the card for taking off.
    EXPECT_EQ(Standing(Grid()), (std::vector<std::string>{"TakeOff"}));
}

TEST_F(WardrobeTest, OnlyThePressedTabTakesTheSelectedColour) {
    Start();
    // Two tabs are pressed because the first must lose the selected colour again; with a single
    // press a tab that kept it would go unnoticed.
    Click("ScarfTab");
    Click("ShieldTab");
    for (const auto& tab : editor->tabs) {
        const engine::Color expected = tab->Object().name == "ShieldTab" ? editor->selectedColor : editor->unselectedColor;
        EXPECT_EQ(tab->TargetGraphic()->color, expected) << tab->Object().name;
    }
}

TEST_F(WardrobeTest, WearingShowsAndStoresTakingOffStoresMinusOneAndEmptiesTheSlot) {
    store->SetString(keys::kOwnedIDs, "0|5");
    Start();
    Click("HatTab");
    Click("Wear5");
    EXPECT_EQ(store->GetInt("hat"), 5);
    EXPECT_EQ(Slot("hat")->sprite, engine::Resources::LoadSprite("Wears/hat/5"));
    // Capturing starts after the hat is on, so the one line expected below comes from taking it
    // off.
    engine::LogCapture log;
    Click("TakeOff");
    EXPECT_EQ(store->GetInt("hat"), -1);
    // Taking off writes -1 under the key and does not erase it, so a bare slot can be told from
    // one that was never set.
    EXPECT_TRUE(store->HasKey("hat"));
    EXPECT_EQ(Slot("hat")->sprite, nullptr);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"hat"}));
}

TEST_F(WardrobeTest, TheTurtleStartsInTheStoredOutfitAndColours) {
    // The save has no owned list here, so the first start owns wearable 0 alone, and hat 5 is
    // shown all the same: the outfit comes from the slot's own key, not from what is owned.
    store->SetInt("hat", 5);
    store->SetInt("glasses", -1);
    store->SetInt(keys::PartColor("shell"), 3);
    Start();
    EXPECT_EQ(Slot("hat")->sprite, engine::Resources::LoadSprite("Wears/hat/5"));
    EXPECT_EQ(Slot("glasses")->sprite, nullptr);
    EXPECT_EQ(Slot("shell")->color, Palette(3));
    EXPECT_EQ(Slot("head")->color, pet::OutfitPalette::Colors()[0]);  // no key: the scene's colour
}

// ---------------------------------------------------------------- parts and colours

TEST_F(WardrobeTest, OnlyTheFirstPropertyButtonOpensTheColours) {
    Start();
    Click("shell");
    EXPECT_EQ(editor->PartName, "shell");
    EXPECT_TRUE(Panel()->ActiveSelf());
    EXPECT_EQ(Standing(Panel()), (std::vector<std::string>{"Property0", "Property1"}));
    EXPECT_EQ(ImageOf("Property1")->sprite, engine::Resources::LoadSprite("Properties/shell/1"));
    // The second property button has no list behind it, so after three frames the same two buttons
    // must still stand.
    Click("Property1");
    Step(3);
    EXPECT_EQ(Standing(Panel()), (std::vector<std::string>{"Property0", "Property1"}));
    Click("Property0");
    // One colour at once, then one a frame.
    EXPECT_EQ(Standing(Panel()), (std::vector<std::string>{"Color0"}));
    // One colour from the press and three from the frames make the 4 expected below.
    Step(3);
    EXPECT_EQ(Standing(Panel()).size(), 4u);
    Step(12);
    EXPECT_EQ(Standing(Panel()).size(), pet::OutfitPalette::Colors().size());
    EXPECT_EQ(ImageOf("Color5")->color, Palette(5));
}

TEST_F(WardrobeTest, PickingAnotherPartMidListStopsTheColoursBeingAdded) {
    // Two frames after the press three colours are listed and the fill is still under way. The 14
    // frames after the change of part are enough for the rest to turn up among the new part's
    // buttons if the fill were not stopped.
    Start();
    Click("shell");
    Click("Property0");
    Step(2);
    Click("head");
    Step(14);
    EXPECT_EQ(Standing(Panel()), (std::vector<std::string>{"Property0", "Property1"}));
}

TEST_F(WardrobeTest, AColourUnlockedForOnePartStaysLockedForTheOthers) {
    // The unlock key holds both part and colour, so buying colour 3 for the shell says nothing
    // about the head. The shell's list must show two unlocked colours: 3 from this key and the
    // shell's own.
    store->SetInt(keys::PartColorUnlocked("shell", 3), 1);
    Start();
    OpenColours("shell");
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Unlocked("Color" + std::to_string(i)), i == 3 || i == pet::OutfitPalette::UnpaintedIndex("shell")) << i;
    Click("Color3");
    EXPECT_EQ(Slot("shell")->color, Palette(3));
    EXPECT_EQ(store->GetInt(keys::PartColor("shell")), 3);
    EXPECT_FALSE(DialogOpen());

    // For the other parts the same press must open the dialog and paint nothing, so no colour key
    // is stored. No closes the dialog again before the next part is picked.
    for (const char* part : {"head", "body", "legs", "tail"}) {
        OpenColours(part);
        EXPECT_FALSE(Unlocked("Color3")) << part;
        Click("Color3");
        EXPECT_TRUE(DialogOpen()) << part;
        EXPECT_FALSE(store->HasKey(keys::PartColor(part))) << part;
        Click("No");
        EXPECT_FALSE(DialogOpen());
    }
}

// Each part's own colour is the pet's from the start, a new pet's and an old save's alike, and
// the colour list marks the one the part wears; a colour picked takes the mark.
struct OwnColourCase {
    const char* part;
    int own;      // the colour the part starts in
    int painted;  // a colour the save has painted the part in (bought), or -1
};
struct OwnColourTest : WardrobeTest, ::testing::WithParamInterface<OwnColourCase> {
    // Collects each standing button that has an active child called "InUse". Returning the whole
    // list rather than the first hit lets a test fail on two marks as well as on none.
    std::vector<std::string> Marked() const {
        std::vector<std::string> names;
        for (SceneObject* child : Panel()->Children())
            for (SceneObject* mark : child->Children())
                if (!child->IsRemoved() && mark->name == "InUse" && mark->ActiveSelf()) names.push_back(child->name);
        return names;
    }
};

// Taking the tail case (own 0, painted 7): the save holds 7 as bought and worn, so Color0 and
// Color7 are unlocked and the mark is on Color7. Pressing Color0 then stores 0 and moves the mark,
// with the 40 coins untouched.
TEST_P(OwnColourTest, APartsOwnColourIsUnlockedAndTheColourWornIsMarked) {
    const OwnColourCase c = GetParam();
    // Far below the price of 250, so a part's own colour could not be had here by paying for it.
    store->SetFloat(keys::kMoney, 40);
    if (c.painted >= 0) {
        store->SetInt(keys::PartColorUnlocked(c.part, c.painted), 1);
        store->SetInt(keys::PartColor(c.part), c.painted);
    }
    Start();
    // Starting the scene stores the unlock for the own colour of each part, not just for the part
    // this case looks at.
    for (const std::string_view part : pet::OutfitPalette::Parts())
        EXPECT_EQ(store->GetInt(keys::PartColorUnlocked(part, pet::OutfitPalette::UnpaintedIndex(part))), 1) << part;
    OpenColours(c.part);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Unlocked("Color" + std::to_string(i)), i == c.own || i == c.painted) << c.part << " " << i;
    const int worn = c.painted >= 0 ? c.painted : c.own;
    EXPECT_EQ(Marked(), std::vector<std::string>{"Color" + std::to_string(worn)});

    // A part that was not painted already wears its own colour, so it has no other free one to
    // change to and the press is left out.
    const int other = c.painted >= 0 ? c.own : -1;
    if (other >= 0) {
        Click("Color" + std::to_string(other));
        EXPECT_FALSE(DialogOpen()) << "its own colour is not sold back";
        EXPECT_EQ(store->GetInt(keys::PartColor(c.part)), other);
        EXPECT_EQ(Marked(), std::vector<std::string>{"Color" + std::to_string(other)});
    }
    EXPECT_FLOAT_EQ(store->GetFloat(keys::kMoney), 40);
}

// The part names the test, and gtest wants names in a suite to be unique, so a second case for the
// same part needs a different naming function.
INSTANTIATE_TEST_SUITE_P(Parts, OwnColourTest,
                         ::testing::Values(OwnColourCase{"head", 0, -1}, OwnColourCase{"shell", 1, -1},
                                           OwnColourCase{"body", 2, -1}, OwnColourCase{"tail", 0, 7},
                                           OwnColourCase{"legs", 0, 5}),
                         [](const auto& p) { return std::string(p.param.part); });

TEST_F(WardrobeTest, TheDialogOffersTheColourPressed) {
    Start();
    OpenColours("legs");
    Click("Color7");
    EXPECT_TRUE(DialogOpen());
    // The dialog shows the plain "Color" sprite tinted with the offered colour, not the picture of
    // a locked button.
    EXPECT_EQ(editor->ObjectToUnlock->sprite, engine::Resources::LoadSprite("Color"));
    EXPECT_EQ(editor->ObjectToUnlock->color, Palette(7));
}

struct PurchaseCase {
    float balance;
    bool bought;
};

class WardrobePurchaseTest : public WardrobeTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(WardrobePurchaseTest, AColourCostsExactlyThePrice) {
    const PurchaseCase c = GetParam();
    // Set in play and not in the save, so a refused purchase can be checked by the money key still
    // being absent from the store.
    pet::Stats::money = c.balance;
    Start();
    OpenColours("head");
    // Colour 3 is not the head's own, so it starts locked and the press leads to the dialog.
    Click("Color3");
    Click("Yes");
    if (c.bought) {
        EXPECT_EQ(pet::Stats::money, c.balance - 250.0f);
        EXPECT_EQ(store->GetFloat(keys::kMoney), c.balance - 250.0f);
        EXPECT_EQ(store->GetInt(keys::PartColorUnlocked("head", 3)), 1);
        EXPECT_FALSE(DialogOpen());
        // The list comes back whole in the same step, showing the colour unlocked.
        EXPECT_EQ(Standing(Panel()).size(), pet::OutfitPalette::Colors().size());
        EXPECT_TRUE(Unlocked("Color3"));
        Click("Color3");
        EXPECT_EQ(store->GetInt(keys::PartColor("head")), 3);
    } else {
        // A refusal leaves no trace: the balance in play is as before, neither key has been
        // written, and the dialog stays open with the colour locked behind it.
        EXPECT_EQ(pet::Stats::money, c.balance);
        EXPECT_FALSE(store->HasKey(keys::kMoney));
        EXPECT_FALSE(store->HasKey(keys::PartColorUnlocked("head", 3)));
        EXPECT_TRUE(DialogOpen());
        EXPECT_FALSE(Unlocked("Color3"));
    }
}

// 250 and 249 stand on either side of the price: the first is spent down to 0, the second is one
// coin short. 1000 leaves 750, and 0 is the balance of a player with nothing.
INSTANTIATE_TEST_SUITE_P(Balances, WardrobePurchaseTest,
                         ::testing::Values(PurchaseCase{250.0f, true}, PurchaseCase{249.0f, false},
                                           PurchaseCase{1000.0f, true}, PurchaseCase{0.0f, false}));

// Every purchase the balance cannot pay for, at home and in the wardrobe, names the coins it is
// short in the player's language on the panel it was made from, and takes nothing.
struct ShortPurchase {
    const char* what;
    int scene;
    float balance;
    const char* panel;  // the panel whose note speaks
    // Pressed in order from a freshly loaded scene; the last press is the purchase that gets
    // refused.
    std::vector<const char*> presses;
    const char* english;
    const char* polish;
};

TEST_F(WardrobeTest, APurchaseTooFewCoinsPaySaysHowManyAreMissingInEveryPanel) {
    // The language is shared by the whole process, so it is put back by a destructor, which runs
    // even when an assertion leaves the test early.
    struct BackToEnglish {
        ~BackToEnglish() { engine::Strings::SetLanguage("en"); }
    } restore;
    // The shortfalls of 1, 2, 5 and 50 coins take in the three forms Polish uses after a number:
    // monetę, monety, monet. In the wardrobe 250 - 200 gives 50, and at the shop 7 - 5 gives 2.
    // The half coin in the picture's balance checks that the note still speaks in whole coins.
    const ShortPurchase cases[] = {
        // The fruit at the shop's second place costs 7.
        {"shop item", 0, 5, "Panel", {"OpenButton", "ShopButton", "Category0", "fruit1", "fruit1"}, "2 more coins needed",
         "Potrzebujesz jeszcze 2 monety"},
        {"room colour", 0, 50, "RoomColorPanel", {"PaintButton", "BuyColor3"}, "1 more coin needed",
         "Potrzebujesz jeszcze 1 monetę"},
        {"picture", 0, 245.5f, "FramePanel", {"PictureFrame", "Picture5"}, "5 more coins needed",
         "Potrzebujesz jeszcze 5 monet"},
        {"wardrobe colour", 1, 200, "UnlockPanel", {"head", "Property0", "Color3", "Yes"}, "50 more coins needed",
         "Potrzebujesz jeszcze 50 monet"},
    };
    for (const char* language : {"en", "pl"})
        for (const ShortPurchase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in " + language);
            engine::Strings::SetLanguage(language);
            pet::Stats::money = c.balance;
            // Written to both places because the home scene loads the balance from the save, while
            // the wardrobe uses the one in play.
            store->SetFloat(keys::kMoney, c.balance);
            // Not done through Start, which opens the wardrobe alone; editor is therefore not set
            // in this test.
            engine.LoadScene(c.scene);
            engine.Frame(0.0);
            engine.Frame(kStep);
            for (const char* press : c.presses) {
                Click(press);
                Step(15);  // lists fill a button a frame or so
            }
            SceneObject* note = engine.Find("MissingCoins");
            ASSERT_NE(note, nullptr) << "no note shows";
            EXPECT_EQ(note->Parent()->name, c.panel);
            EXPECT_EQ(note->GetComponent<engine::Text>()->text, std::string(language) == "en" ? c.english : c.polish);
            EXPECT_FLOAT_EQ(pet::Stats::money, c.balance) << "nothing is paid";
            EXPECT_FLOAT_EQ(store->GetFloat(keys::kMoney), c.balance);
            // 110 frames are 2.2 s, just past the time the note stays up.
            Step(110);
            EXPECT_EQ(engine.Find("MissingCoins"), nullptr) << "the note goes after two seconds";
        }
}

// Colour 3 is offered and declined before colour 4 is accepted. If the first offer's action were
// still attached, Yes would pay twice, leaving 500 instead of 750, and unlock colour 3 too.
TEST_F(WardrobeTest, EachOfferReplacesTheDialogsActionsInsteadOfAddingToThem) {
    pet::Stats::money = 1000;
    Start();
    OpenColours("tail");
    Click("Color3");
    Click("No");
    Click("Color4");
    EXPECT_EQ(editor->Yes->ListenerCount(), 1);
    Click("Yes");
    EXPECT_EQ(pet::Stats::money, 750.0f);
    EXPECT_EQ(store->GetInt(keys::PartColorUnlocked("tail", 4)), 1);
    EXPECT_FALSE(store->HasKey(keys::PartColorUnlocked("tail", 3)));
}

TEST_F(WardrobeTest, FreeWaitsForTheWatchedAdAndTheRewardUnlocksTheHeldColour) {
    Start();
    OpenColours("body");
    Click("Color6");
    Click("Free");
    Step();
    ASSERT_TRUE(houseAds.Showing());
    // The flag marks a colour waiting for its reward. It goes up with the press on Free and comes
    // down when the reward is paid, and until then the dialog stays open and the save holds no
    // unlock.
    EXPECT_TRUE(Ads().TurtleEditor);
    EXPECT_TRUE(DialogOpen());
    EXPECT_FALSE(store->HasKey(keys::PartColorUnlocked("body", 6)));

    houseAds.Watch(engine);
    EXPECT_EQ(store->GetInt(keys::PartColorUnlocked("body", 6)), 1);
    EXPECT_FALSE(Ads().TurtleEditor);
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(Unlocked("Color6"));
    // The ad alone paid: the balance was 0 from the start and is not touched.
    EXPECT_EQ(pet::Stats::money, 0.0f);
}

TEST_F(WardrobeTest, AnAdLeftBeforeItsEndUnlocksNothingAndTheColourStaysPending) {
    Start();
    OpenColours("body");
    Click("Color6");
    Click("Free");
    // Two seconds into the card, with its countdown still running, so closing it earns no reward.
    Step(100);
    houseAds.Close(engine);
    EXPECT_FALSE(houseAds.Showing());
    EXPECT_FALSE(store->HasKey(keys::PartColorUnlocked("body", 6)));
    EXPECT_TRUE(Ads().TurtleEditor);
    // The next ad watched to its end pays the colour still held.
    Step(3);
    Click("Free");
    Step();
    houseAds.Watch(engine);
    EXPECT_EQ(store->GetInt(keys::PartColorUnlocked("body", 6)), 1);
}

// Free pressed before any ad is ready, then the gift's ad: the colour's offer never showed, so the
// gift's ad pays the wearable alone.
TEST_F(WardrobeTest, AFreePressWithNoAdReadyUnlocksNothingWhenAnotherAdIsWatched) {
    // Changed before Start, so that no ad has become ready by the time Free is pressed. The rest
    // of the settings stay those of Quick.
    engine::HouseAdSettings slow = HouseAdsScope::Quick();
    slow.latencySeconds = 2.0;
    houseAds.service->SetSettings(slow);
    Start();
    OpenColours("body");
    Click("Color6");
    ASSERT_FALSE(Ads().RewardedReady());
    Click("Free");
    Step();
    EXPECT_FALSE(houseAds.Showing());
    EXPECT_TRUE(DialogOpen()) << "the player may press Free again once an ad is ready";
    Click("No");

    // 100 frames are the 2 seconds of latency, and the frames run since the start come on top, so
    // the ad is ready for the gift.
    Step(100);
    ASSERT_TRUE(Ads().RewardedReady());
    Click("RandomItemAdButton");
    Step();
    houseAds.Watch(engine);
    // Two pieces are the starting 0 and the prize. The reward must go to the gift and not also to
    // the colour from the refused press.
    EXPECT_EQ(Split(store->GetString(keys::kOwnedIDs)).size(), 2u);
    EXPECT_FALSE(store->HasKey(keys::PartColorUnlocked("body", 6)));
    EXPECT_FALSE(Ads().TurtleEditor);
}

// ---------------------------------------------------------------- the random wearable

TEST_F(WardrobeTest, RandomUnlocksNeverRepeatUntilAllAreOwned) {
    Start();
    Step(52);
    std::set<std::string> won;
    // Wearable 0 is owned from the start, so the catalogue holds one prize fewer than its size.
    // After draw n the save lists n + 1 IDs, with the newest at the end.
    for (int n = 1; n < Wearables(); ++n) {
        // The gift comes once a day, so the clock moves on before each press.
        NextDay();
        Click("RandomItemButton");
        Step();
        const std::vector<std::string> owned = Split(store->GetString(keys::kOwnedIDs));
        ASSERT_EQ(owned.size(), static_cast<std::size_t>(n + 1));
        EXPECT_NE(owned.back(), "0");
        EXPECT_TRUE(won.insert(owned.back()).second) << "drawn twice: " << owned.back();
        // The ID is used as a position in wears, so the check relies on the catalogue keeping each
        // wearable at the index equal to its ID.
        EXPECT_EQ(editor->itemSprite->sprite,
                  engine::Resources::LoadSprite(Catalogue().wears[std::stoul(owned.back())].sprite));
        EXPECT_TRUE(editor->unlockedItemPanel->ActiveSelf());
        // The tab on show lists its wearables won so far at once, in the order won.
        std::vector<std::string> hats{"TakeOff"};
        for (const pet::WearDefinition& w : Catalogue().GetWears(store->GetString(keys::kOwnedIDs), "hat"))
            hats.push_back("Wear" + std::to_string(w.ID));
        EXPECT_EQ(Standing(Grid()), hats);
        Click("OkButton");
    }
    EXPECT_EQ(static_cast<int>(won.size()), Wearables() - 1);
    EXPECT_GT(Standing(Grid()).size(), 2u);  // more hats than the first

    // With everything owned a further press on a new day must leave the list as it stands, and
    // still open the panel, now with the message in place of a prize.
    const std::string full = store->GetString(keys::kOwnedIDs);
    NextDay();
    Click("RandomItemButton");
    Step();
    EXPECT_EQ(store->GetString(keys::kOwnedIDs), full);
    SceneObject* panel = editor->unlockedItemPanel.Get();
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(panel->GetComponentInChildren<engine::Text>(true)->text, "You unlocked all items! Come back later!");
    // The panel's second child is the prize picture, hidden because there is none to show. The
    // check goes by position, so reordering the panel's children breaks it.
    EXPECT_FALSE(panel->Child(1)->GetComponent<engine::Image>()->Enabled());
}

TEST_F(WardrobeTest, TheOnlyWearableNotOwnedIsAlwaysTheOneDrawn) {
    struct Case {
        std::string owned;
        std::string after;
    };
    // A piece that is not wholly a number owns nothing, as in the inventory.
    const std::string others = AllOwnedBut(5);
    // The first list ends in an empty piece and the second in "5x"; neither counts as owning 5, so
    // 5 is the one wearable left to draw. It is added after the odd piece, which is kept: "|5x"
    // becomes "|5x|5".
    const Case cases[] = {{others + "|", others + "||5"}, {others + "|5x", others + "|5x|5"}};
    for (const Case& c : cases)
        for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
            // Several seeds show that the outcome does not hang on a lucky draw.
            engine::Random::Seed(seed);
            store->SetString(keys::kOwnedIDs, c.owned);
            Start();
            // Called directly and not through the gift button, because all eight rounds, two lists
            // by four seeds, fall on the same day and each must give a prize.
            editor->UnlockHandler();
            Step();
            EXPECT_EQ(store->GetString(keys::kOwnedIDs), c.after) << c.owned << " seed " << seed;
            EXPECT_EQ(pet::WearData::ownedIDs, c.after) << c.owned << " seed " << seed;
        }
}

TEST_F(WardrobeTest, TheRandomWearableByAdWaitsForTheReward) {
    Start();
    Step(2);
    Click("RandomItemAdButton");
    Step();
    ASSERT_TRUE(houseAds.Showing());
    // This flag does for the gift what TurtleEditor does for a colour: it is up while the reward
    // is awaited, and nothing is added to the owned list until the ad has been watched.
    EXPECT_TRUE(Ads().UnlockNewItem);
    EXPECT_EQ(store->GetString(keys::kOwnedIDs), "0");
    EXPECT_FALSE(editor->unlockedItemPanel->ActiveSelf());

    houseAds.Watch(engine);
    EXPECT_EQ(Split(store->GetString(keys::kOwnedIDs)).size(), 2u);
    EXPECT_FALSE(Ads().UnlockNewItem);
    EXPECT_TRUE(editor->unlockedItemPanel->ActiveSelf());
}

// The gift's ad and the colour's Free count as one kind of offer, five a day: after five gifts
// the line under the gift says none are left and a Free press is refused, pending nothing.
TEST_F(WardrobeTest, TheWardrobesAdsAreFiveADayForTheGiftAndTheColoursTogether) {
    Start();
    for (int ad = 1; ad <= 5; ++ad) {
        SCOPED_TRACE(ad);
        // Waits until the next ad is ready, for 200 frames or 4 seconds at the longest, so an ad
        // that does not come fails the test below instead of hanging it.
        for (int i = 0; i < 200 && !Ads().RewardedReady(); ++i) Step();
        // Read before the press, so ad 1 sees "5 left today" and ad 5 sees "1 left today".
        EXPECT_EQ(engine.Find("AdsLeft")->GetComponent<engine::Text>()->text,
                  std::to_string(6 - ad) + " left today");
        Click("RandomItemAdButton");
        Step();
        ASSERT_TRUE(houseAds.Showing());
        houseAds.Watch(engine);
        Step();
    }
    // The starting wearable and five prizes.
    EXPECT_EQ(Split(store->GetString(keys::kOwnedIDs)).size(), 6u);
    EXPECT_EQ(engine.Find("AdsLeft")->GetComponent<engine::Text>()->text, "None left today");
    // An ad has to be ready here, or Free would fail for want of one and the test would not show
    // that the day's limit refused it.
    for (int i = 0; i < 200 && !Ads().RewardedReady(); ++i) Step();
    OpenColours("body");
    Click("Color6");
    Click("Free");
    Step();
    EXPECT_FALSE(houseAds.Showing()) << "the sixth is refused";
    EXPECT_FALSE(Ads().TurtleEditor) << "nothing left pending";
    ASSERT_NE(engine.Find("AdsRefused"), nullptr);
    EXPECT_FALSE(store->HasKey(keys::PartColorUnlocked("body", 6)));
}

// ---------------------------------------------------------------- balance and exit

TEST_F(WardrobeTest, TheBalanceShowsInTheFloatsOwnForm) {
    pet::Stats::money = 1234.5f;
    Start();
    EXPECT_EQ(editor->money->text, "1234.5");
    pet::Stats::money = 100.0f;
    // The label follows the balance on the next frame, so a direct change to the static needs a
    // step before it shows. A whole number is written without a decimal point.
    Step();
    EXPECT_EQ(editor->money->text, "100");
}

TEST_F(WardrobeTest, ExitGoesHome) {
    Start();
    Click("ExitButton");
    Step();
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    EXPECT_NE(pet::Stats::Instance(), nullptr);
}

// The coins and the colour go to the save together: refused, neither changes, in the save or
// in play, and the dialog stays open as with too few coins.
TEST_F(WardrobeTest, AColourPurchaseTheSaveRefusesKeepsTheCoinsAndTheLock) {
    store->SetFloat(keys::kMoney, 400);
    pet::Stats::money = 400;
    Start();
    OpenColours("shell");
    Click("Color5");
    // The refusal is switched on after the dialog is open, so the one write it can stop is the
    // purchase itself.
    ASSERT_TRUE(store->SetRefuseWrites(true));
    Click("Yes");
    EXPECT_EQ(pet::Stats::money, 400.0f);
    EXPECT_EQ(store->GetFloat(keys::kMoney), 400.0f);
    EXPECT_FALSE(store->HasKey(keys::PartColorUnlocked("shell", 5)));
    EXPECT_TRUE(DialogOpen());
    EXPECT_FALSE(Unlocked("Color5"));

    ASSERT_TRUE(store->SetRefuseWrites(false));
    // The dialog still holds the same offer, so Yes works again without picking the colour anew:
    // 400 - 250 leaves 150.
    Click("Yes");
    EXPECT_EQ(pet::Stats::money, 150.0f);
    EXPECT_FALSE(DialogOpen());
    // A second store opened on the same file shows that coins and colour reached the disk and are
    // not just held by the first one.
    auto reopened = engine::SaveStore::Open(dir / "save.db");
    EXPECT_EQ(reopened->GetFloat(keys::kMoney), 150.0f);
    EXPECT_EQ(reopened->GetInt(keys::PartColorUnlocked("shell", 5)), 1);
}

// What the wardrobe asks of the account, recorded.
TEST_F(WardrobeTest, SignedInTheWardrobeAsksForTheWearListAndSendsTheBalanceAfterAPurchase) {
    for (const bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        RecordingAccount cloud;
        cloud.signedIn = signedIn;
        // Installed before Start, because the wear list is asked for while the scene comes up.
        pet::Account::Install(&cloud);
        store->SetFloat(keys::kMoney, 400);
        pet::Stats::money = 400;
        Start();
        EXPECT_EQ(cloud.wearLoads, signedIn ? 1 : 0);
        OpenColours("shell");
        Click("Color5");
        ASSERT_TRUE(store->SetRefuseWrites(true));
        Click("Yes");
        EXPECT_TRUE(cloud.moneyWrites.empty()) << "a purchase the save refused sends nothing";
        ASSERT_TRUE(store->SetRefuseWrites(false));
        Click("Yes");
        // One entry, the balance after paying: 400 - 250 = 150. Signed out, the purchase still
        // goes through but nothing is sent.
        EXPECT_EQ(cloud.moneyWrites, signedIn ? std::vector<float>{150.0f} : std::vector<float>{});
        // The account lives inside this turn of the loop and was installed by address, so it is
        // taken out before it is destroyed.
        pet::Account::Install(nullptr);
        // Locks the colour again, so that the second round, on the same save, meets the dialog
        // instead of simply painting the shell.
        store->SetInt(keys::PartColorUnlocked("shell", 5), 0);
    }
}

// ---------------------------------------------------------------- languages

// A text under a named object, whether or not its panel is open.
std::string TextUnder(const engine::Engine& engine, const std::string& parent, const std::string& child) {
    // Goes through the whole object list because engine.Find does not return objects that are
    // hidden. An object with the right name but without the wanted child does not end the search,
    // as names may repeat.
    for (const auto& o : engine.Objects()) {
        if (o->IsRemoved() || o->name != parent) continue;
        for (SceneObject* found : o->Children())
            if (!found->IsRemoved() && found->name == child)
                if (auto* text = found->GetComponent<engine::Text>()) return text->text;
    }
    // Names the path that was not found, so a failed comparison tells which text was absent.
    return "<no " + parent + "/" + child + ">";
}

TEST_F(WardrobeTest, SwitchingToPolishRewritesTheWardrobeAtOnceWithNoKeyMissing) {
    struct Label {
        const char* parent;
        const char* child;
        const char* english;
        const char* polish;
    };
    const Label labels[] = {
        {"UnlockPanel", "Title", "Unlock this colour?", "Odblokować ten kolor?"},
        {"Free", "FreeLabel", "Free", "Za darmo"},
        {"OkButton", "Text", "OK", "OK"},
        // Said when every wearable is already owned, in place of the prize.
        {"UnlockedItemPanel", "Message", "You unlocked all items! Come back later!", "Masz już wszystko! Wróć później!"},
    };
    struct BackToEnglish {
        ~BackToEnglish() { engine::Strings::SetLanguage("en"); }
    } restore;
    engine::Strings::Reset();  // so a fallback warned about by an earlier test is warned about again
    engine::LogCapture log;
    store->SetString(keys::kOwnedIDs, AllOwnedBut(-1));
    Start();
    // Read before the gift is pressed: the panel starts with the text for a prize, and the press
    // with everything owned puts the other message in its place.
    EXPECT_EQ(TextUnder(engine, "UnlockedItemPanel", "Message"), "You won a new item!");
    Step(52);
    Click("RandomItemButton");
    Step();
    for (const Label& l : labels) EXPECT_EQ(TextUnder(engine, l.parent, l.child), l.english) << l.parent;

    // No frame runs between the switch and the checks, so texts already on the scene, those in
    // closed panels included, must be rewritten by the call itself.
    engine::Strings::SetLanguage("pl");
    for (const Label& l : labels) EXPECT_EQ(TextUnder(engine, l.parent, l.child), l.polish) << l.parent;
    // Building the scene again in Polish checks the texts as they are first made, and brings the
    // panel back to its prize message.
    engine.LoadScene(1);
    engine.Frame(0.0);
    engine.Frame(kStep);
    EXPECT_EQ(TextUnder(engine, "UnlockedItemPanel", "Message"), "Masz nowy przedmiot!");
    EXPECT_EQ(TextUnder(engine, "UnlockPanel", "Title"), "Odblokować ten kolor?");
    engine::Strings::SetLanguage("en");

    // Falling back for a key without a translation is logged as a warning that contains
    // "Strings:", so any such line from the start up to here fails the test.
    for (const std::string& line : log.Texts(engine::LogLevel::Warning))
        EXPECT_EQ(line.find("Strings:"), std::string::npos) << line;
}

// The free gift, one a day by the game's clock: the second press of the day gives nothing and the
// button says how long until the next, in the player's language; after midnight it gives again.
TEST_F(WardrobeTest, TheFreeGiftIsOneADayAndSaysHowLongUntilTheNext) {
    struct BackToEnglish {
        ~BackToEnglish() { engine::Strings::SetLanguage("en"); }
    } restore;
    SetClock("2024-01-01T10:00:00");
    Start();
    Step(52);
    auto waitShown = [this] { return engine.Find("GiftCountdownPlate") != nullptr; };  // found only while shown
    EXPECT_FALSE(waitShown()) << "no wait shown while today's gift is there";
    Click("RandomItemButton");
    Step();
    ASSERT_EQ(Split(store->GetString(keys::kOwnedIDs)).size(), 2u);
    EXPECT_TRUE(editor->unlockedItemPanel->ActiveSelf());
    Click("OkButton");

    // The wait runs to midnight and not for 24 hours from the gift: from 20:30 it is 3:30:00,
    // where a full day after 10:00 would leave 13:30:00.
    SetClock("2024-01-01T20:30:00");
    Step();
    engine::LogCapture log;
    Click("RandomItemButton");
    Step();
    EXPECT_EQ(Split(store->GetString(keys::kOwnedIDs)).size(), 2u) << "one gift a day";
    EXPECT_FALSE(editor->unlockedItemPanel->ActiveSelf());
    EXPECT_EQ(TextUnder(engine, "GiftCountdownPlate", "GiftCountdown"), "Next gift\n3:30:00");
    const std::vector<std::string> lines = log.Texts();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "daily gift: the next one in 3:30:00"), lines.end());
    engine::Strings::SetLanguage("pl");
    EXPECT_EQ(TextUnder(engine, "GiftCountdownPlate", "GiftCountdown"), "Następny\n3:30:00");
    engine::Strings::SetLanguage("en");

    // Exactly midnight, 14 hours after the first gift, already counts as the new day.
    SetClock("2024-01-02T00:00:00");
    Step();
    EXPECT_FALSE(waitShown()) << "a new day, a new gift";
    Click("RandomItemButton");
    Step();
    EXPECT_EQ(Split(store->GetString(keys::kOwnedIDs)).size(), 3u);
}

}  // namespace
