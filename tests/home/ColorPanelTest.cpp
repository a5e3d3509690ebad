// The room colour panel on the home scene as the game loads it: the paced and the instant fills,
// tabs, swatches and their buy buttons, what a short balance shows, and closing.
#include "HomeFixture.h"

#include "home/Frame.h"
#include "home/MissingCoins.h"
#include "home/UIRoomCustomization.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

using namespace engine;
namespace keys = foundation::SaveKeys;

namespace {

// Drives the room colour panel by clicking named objects, then reads back the swatches in the
// grid, the colour indices in the save and the colours on the room's images. Begin writes the
// money and the room into the save before Start loads the scene, and then finds the panel and the
// grid that the helpers read, so it has to run before them. Swatches are looked up afresh by name
// because a refill replaces the objects. Two parameterised fixtures build on this one: one for
// balances at the edge of the price, one for stored indices outside the palette, which fills its
// own save instead of calling Begin.
struct ColorPanelTest : HomeFixture {
    void Begin(float money = 500, int room = 0) {
        Save(60, 60, money);
        store->SetInt(keys::kRoomID, room);
        Start();
        panel = Descendant(*engine.Find("HomeCanvas"), "RoomColorPanel");
        ASSERT_NE(panel, nullptr);
        grid = Descendant(*panel, "ColorsGrid");
    }
    // The swatches standing, in order (those marked for removal are gone for the player).
    std::vector<SceneObject*> Swatches() const {
        std::vector<SceneObject*> out;
        for (SceneObject* child : grid->Children())
            if (!child->IsRemoved()) out.push_back(child);
        return out;
    }
    // Null while the swatch has not been filled in yet or after the grid was emptied, so a test
    // that dereferences the result first steps through the paced fill.
    SceneObject* Swatch(int i) const {
        for (SceneObject* s : Swatches())
            if (s->name == "Swatch" + std::to_string(i)) return s;
        return nullptr;
    }
    // False for a missing swatch as well as for a bought one. A test that reads false as "bought"
    // therefore also needs proof that the grid is filled, such as another colour that is still
    // covered.
    bool Covered(int i) const {
        SceneObject* s = Swatch(i);
        if (!s) return false;
        SceneObject* cover = Descendant(*s, "BuyColor" + std::to_string(i));
        return cover && !cover->IsRemoved();
    }
    Text* Note() const { return Descendant(*panel, "MissingCoins")->GetComponent<Text>(); }
    // Asks for the state in the hierarchy, so a note inside a closed panel counts as hidden.
    bool NoteShows() const { return Descendant(*panel, "MissingCoins")->ActiveInHierarchy(); }
    int Palette() const { return static_cast<int>(rooms->colors.size()); }

    SceneObject* panel = nullptr;
    SceneObject* grid = nullptr;
};

TEST_F(ColorPanelTest, TheFirstFillIsPacedOneSwatchPerFrameAndTheNextIsInstant) {
    Begin();
    ASSERT_FALSE(panel->ActiveSelf());
    Click("PaintButton");
    EXPECT_TRUE(panel->ActiveSelf());
    // The click itself places the first swatch and each step adds one more, so a palette of ten
    // would be whole after nine steps.
    for (int n = 1; n < Palette(); ++n) {
        EXPECT_EQ(static_cast<int>(Swatches().size()), n);
        Step();
    }
    ASSERT_EQ(static_cast<int>(Swatches().size()), Palette());
    for (int i = 0; i < Palette(); ++i)
        EXPECT_EQ(Swatch(i)->GetComponent<Image>()->color, rooms->colors[static_cast<std::size_t>(i)]) << i;
    Step(3);
    EXPECT_EQ(static_cast<int>(Swatches().size()), Palette()) << "a fill builds the palette once";

    // Kept for its address alone: the refill must put a new object in its place, so this one is
    // compared and not read.
    const SceneObject* old = Swatch(0);
    Click("SkirtingTab");
    EXPECT_EQ(static_cast<int>(Swatches().size()), Palette()) << "the refill is whole at once";
    EXPECT_NE(Swatch(0), old);
    Click("Swatch3");
    // The pick has to land on the chosen tab's part; the wall's index staying at 0 shows that the
    // panel did not write to the first tab's part as well.
    EXPECT_EQ(Count("room0floorStrip"), 3);
    EXPECT_EQ(rooms->floorStrip->color, rooms->colors[3]);
    EXPECT_EQ(Count("room0background"), 0);
}

TEST_F(ColorPanelTest, ATabChosenMidFillStopsThatFillAndRefillsAtOnceForItsPart) {
    Begin();
    Click("PaintButton");
    Step(3);
    // One swatch from the click and three from the steps, which leaves the fill unfinished when
    // the tab changes.
    ASSERT_EQ(Swatches().size(), 4u);
    Click("FloorTab");
    EXPECT_EQ(static_cast<int>(Swatches().size()), Palette());
    auto* custom = panel->GetComponent<home::UIRoomCustomization>();
    EXPECT_EQ(Descendant(*panel, "FloorTab")->GetComponent<Image>()->color, custom->selectedTab);
    EXPECT_EQ(Descendant(*panel, "WallTab")->GetComponent<Image>()->color, custom->unselectedTab);
    // More frames than a whole fill takes, so a fill that was still running would show up as extra
    // swatches.
    Step(Palette() + 2);
    EXPECT_EQ(static_cast<int>(Swatches().size()), Palette()) << "the stopped fill adds nothing more";
    Click("Swatch5");
    EXPECT_EQ(Count("room0floor"), 5);
    EXPECT_EQ(Count("room0background"), 0);
}

TEST_F(ColorPanelTest, APickRecoloursTheRoomOnShowOnly) {
    Begin(500, 2);
    Click("PaintButton");
    Step(Palette());
    Click("FloorTab");
    Click("Swatch7");
    EXPECT_EQ(Count("room2floor"), 7);
    EXPECT_EQ(rooms->floor->color, rooms->colors[7]);
    // The other rooms still hold 2, the floor's default index, so a pick written to every room
    // would fail here.
    for (int r : {0, 1, 3, 4}) EXPECT_EQ(Count(keys::RoomPart(r, "floor")), 2) << r;
}

// One purchase attempt on a fresh save. The note is compared on a refusal and left empty for a
// purchase.
struct BuyCase {
    float money;
    bool bought;
    const char* note;  // what the panel says when the purchase is refused
};
struct ColorBuyTest : ColorPanelTest, ::testing::WithParamInterface<BuyCase> {};

// The balance must exceed 50, not just reach it, though 50 is what gets taken: 51 buys and leaves
// 1, while 50 is refused.
TEST_P(ColorBuyTest, AColourCostsMoreThanFiftyCoinsAndARefusalSaysWhatIsMissing) {
    const BuyCase c = GetParam();
    Begin(c.money);
    Click("PaintButton");
    Step(Palette());
    const std::vector<SceneObject*> before = Swatches();
    // Without this, a swatch that never had a cover would pass for a bought one below.
    ASSERT_TRUE(Covered(6));
    Click("BuyColor6");
    Step();
    EXPECT_EQ(Covered(6), !c.bought);
    EXPECT_EQ(store->HasKey("roomColor6"), c.bought);
    // The live balance and the saved one are checked apart, since a purchase has to change both
    // and a refusal neither.
    EXPECT_FLOAT_EQ(pet::Stats::money, c.bought ? c.money - 50 : c.money);
    EXPECT_FLOAT_EQ(store->GetFloat(keys::kMoney), c.bought ? c.money - 50 : c.money);
    // Compares addresses, so a grid rebuilt with the same names and colours would still fail.
    EXPECT_EQ(Swatches(), before) << "the grid is not rebuilt";
    EXPECT_EQ(NoteShows(), !c.bought);
    if (!c.bought) {
        EXPECT_EQ(Note()->text, c.note);
    }
    // With the cover gone the swatch under it takes the tap.
    if (c.bought) {
        Click("Swatch6");
        EXPECT_EQ(Count("room0background"), 6);
    }
}

// The note names the fewest whole coins that lift the balance above 50: 49.5 and 50 both need 1,
// giving 50.5 and 51, and 0 needs 51. A balance of 50.5 is already enough.
INSTANTIATE_TEST_SUITE_P(Balances, ColorBuyTest,
                         ::testing::Values(BuyCase{50, false, "1 more coin needed"}, BuyCase{51, true, ""},
                                           BuyCase{50.5f, true, ""}, BuyCase{49.5f, false, "1 more coin needed"},
                                           BuyCase{0, false, "51 more coins needed"}));

TEST_F(ColorPanelTest, ARefusedBuyButtonShakesThenSettlesAndTheNoteGoes) {
    Begin(10);
    Click("PaintButton");
    Step(Palette());
    Click("BuyColor3");
    auto* rect = Descendant(*Swatch(3), "BuyColor3")->GetComponent<UiRect>();
    // The button swings both ways and may pass through zero on a given frame, so the largest turn
    // over fifteen frames is what counts.
    float widest = 0;
    for (int i = 0; i < 15; ++i) {
        Step();
        widest = std::max(widest, std::abs(rect->localRotation));
    }
    EXPECT_GT(widest, 2.0f);
    RunSeconds(2.5);
    EXPECT_FLOAT_EQ(rect->localRotation, 0.0f);
    EXPECT_FALSE(NoteShows());
}

TEST_F(ColorPanelTest, AColourBoughtOnOneTabIsBoughtOnEveryTabAndInEveryRoom) {
    Begin(200);
    Click("PaintButton");
    Step(Palette());
    Click("FloorTab");
    Click("BuyColor6");
    Step();
    Click("WallTab");
    EXPECT_FALSE(Covered(6));
    EXPECT_TRUE(Covered(7));
    Click("ColorPanelClose");
    Click("RoomRight");
    Click("PaintButton");
    // Closing emptied the grid, so this fill is paced again and needs its frames before the covers
    // can be read.
    Step(Palette());
    EXPECT_EQ(rooms->roomID, 1);
    EXPECT_FALSE(Covered(6));
    EXPECT_TRUE(Covered(5));
}

TEST_F(ColorPanelTest, ClosingEmptiesTheGridSoTheNextOpeningIsPacedAgain) {
    Begin();
    Click("PaintButton");
    Step(2);
    Click("ColorPanelClose");
    EXPECT_FALSE(panel->ActiveSelf());
    // Long enough for a whole fill, so one that survived the closing would have put swatches back.
    Step(Palette());
    EXPECT_TRUE(Swatches().empty()) << "a fill cut short by closing adds nothing";
    Click("PaintButton");
    // A single swatch proves the paced fill; an instant one would show the whole palette here.
    EXPECT_EQ(Swatches().size(), 1u);
    Step();
    EXPECT_EQ(Swatches().size(), 2u);
}

// Goes round the food panel, the colour panel and the picture chooser, so that each is seen
// closing another and being closed by another.
TEST_F(ColorPanelTest, OnePanelAtATime) {
    Begin();
    Click("OpenButton");
    Click("PaintButton");
    EXPECT_FALSE(spawner->Panel->ActiveSelf());
    Click("PictureFrame");
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(home::Frame::Instance()->panel.Get()->ActiveSelf());
    Click("OpenButton");
    EXPECT_FALSE(home::Frame::Instance()->panel.Get()->ActiveSelf());
    EXPECT_TRUE(spawner->Panel->ActiveSelf());
}

struct StoredColourCase {
    const char* part;
    int stored;
};
struct StoredColourTest : ColorPanelTest, ::testing::WithParamInterface<StoredColourCase> {};

// A palette index outside the palette shows the part's first-run colour, warned of once.
TEST_P(StoredColourTest, AColourOutsideThePaletteShowsTheDefaultWithOneWarning) {
    const StoredColourCase c = GetParam();
    Save();
    store->SetInt(keys::kFirstRun, 1);
    // Every part of every room gets a valid index first, and one part of room 0 is spoilt after
    // the loop, which would otherwise overwrite it. That leaves a single value to warn about.
    for (int r = 0; r <= 4; ++r) {
        store->SetInt(keys::RoomPart(r, "background"), 5);
        store->SetInt(keys::RoomPart(r, "floor"), 5);
        store->SetInt(keys::RoomPart(r, "floorStrip"), 5);
    }
    store->SetInt(keys::RoomPart(0, c.part), c.stored);
    // Has to stand before Start, because the warning may come while the scene loads.
    LogCapture log;
    Start();
    Click("RoomRight");  // the other room's colour must not stay on the broken part
    Click("RoomLeft");
    Image* image = std::string(c.part) == "background" ? rooms->background.Get()
                   : std::string(c.part) == "floor"    ? rooms->floor.Get()
                                                       : rooms->floorStrip.Get();
    // The defaults are indices 0, 2 and 4, all different from the 5 stored for the neighbouring
    // room, so a colour left over from that room is not taken for the default.
    const int defaults = std::string(c.part) == "background" ? 0 : std::string(c.part) == "floor" ? 2 : 4;
    EXPECT_EQ(image->color, rooms->colors[static_cast<std::size_t>(defaults)]);
    int warnings = 0;
    // Room 0 was shown twice, so a count of one means the warning is not repeated. The key
    // room0floor is also the beginning of room0floorStrip, so the floor case relies on the strip
    // holding a valid index.
    for (const std::string& w : log.Texts(LogLevel::Warning))
        if (w.find(keys::RoomPart(0, c.part)) != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

// One index below the palette, one far above it, and 10, which must lie past its end: a palette
// grown beyond ten colours would make that case valid and fail the test.
INSTANTIATE_TEST_SUITE_P(Indices, StoredColourTest,
                         ::testing::Values(StoredColourCase{"floor", 10}, StoredColourCase{"background", -1},
                                           StoredColourCase{"floorStrip", 1000000}));

}  // namespace
