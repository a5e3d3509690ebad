// The look a pet starts with, on the home scene as the game loads it: the rooms' first colours
// and the wall's first picture are the pet's own, a new pet's and an old save's alike, and the
// colour and picture panels mark the choice in use.
#include "HomeFixture.h"

#include "home/Frame.h"

using namespace engine;
namespace keys = foundation::SaveKeys;

namespace {

struct StartCase {
    const char* what;
    bool saved;        // a game saved before the starting look was owned (else a new pet)
    int boughtBefore;  // a starting colour that save had paid for, or -1
};

struct StartingLookTest : HomeFixture, ::testing::WithParamInterface<StartCase> {
    void SetUp() override {
        const StartCase c = GetParam();
        if (c.saved) {
            Save(60, 60, 300);
            store->SetInt(keys::kFirstRun, 1);
            for (int r = 0; r <= 4; ++r)
                for (std::size_t p = 0; p < 3; ++p) store->SetInt(keys::RoomPart(r, keys::kRoomParts[p]), keys::kRoomPartDefaults[p]);
            if (c.boughtBefore >= 0) store->SetInt(keys::RoomColorBought(c.boughtBefore), 1);
        }
        Start();
        money = pet::Stats::money;
    }
    // The buttons of a panel's grid standing, by name.
    static SceneObject* Under(SceneObject* grid, const std::string& name) {
        for (SceneObject* child : grid->Children())
            if (!child->IsRemoved() && child->name == name) return child;
        return nullptr;
    }
    // The names of the grid's buttons whose in-use mark shows.
    static std::vector<std::string> Marked(SceneObject* grid) {
        std::vector<std::string> names;
        for (SceneObject* child : grid->Children())
            if (SceneObject* mark = Descendant(*child, "InUse"); !child->IsRemoved() && mark && mark->ActiveSelf())
                names.push_back(child->name);
        return names;
    }
    SceneObject* Swatches() const { return Descendant(*engine.Find("HomeCanvas"), "ColorsGrid"); }
    float money = 0;
};

TEST_P(StartingLookTest, TheRoomsFirstColoursAreOwnedAndTheColourInUseIsMarked) {
    for (int k : {0, 2, 4}) EXPECT_EQ(Count(keys::RoomColorBought(k)), 1) << k;
    for (int k : {1, 3, 5, 9}) EXPECT_FALSE(store->HasKey(keys::RoomColorBought(k))) << k;
    Click("PaintButton");
    Step(static_cast<int>(rooms->colors.size()));
    const std::vector<std::pair<const char*, int>> tabs = {{"WallTab", 0}, {"FloorTab", 2}, {"SkirtingTab", 4}};
    for (const auto& [tab, first] : tabs) {
        Click(tab);
        for (int k : {0, 2, 4})
            EXPECT_EQ(Descendant(*Under(Swatches(), "Swatch" + std::to_string(k)), "BuyColor" + std::to_string(k)), nullptr)
                << tab << " sells colour " << k;
        EXPECT_NE(Descendant(*Under(Swatches(), "Swatch3"), "BuyColor3"), nullptr) << tab;
        EXPECT_EQ(Marked(Swatches()), std::vector<std::string>{"Swatch" + std::to_string(first)}) << tab;
    }
    // Another owned colour, picked, paints the skirting for nothing and takes the mark.
    Click("Swatch0");
    EXPECT_EQ(Count("room0floorStrip"), 0);
    EXPECT_EQ(Marked(Swatches()), std::vector<std::string>{"Swatch0"});
    EXPECT_FLOAT_EQ(pet::Stats::money, money);
    Click("WallTab");
    EXPECT_EQ(Marked(Swatches()), std::vector<std::string>{"Swatch0"}) << "the wall still wears colour 0";
}

TEST_P(StartingLookTest, TheWallsFirstPictureIsOwnedMarkedAndNeverSoldBack) {
    EXPECT_EQ(Count(keys::FrameUnlocked(0)), 1);
    home::Frame* frame = home::Frame::Instance();
    Click("PictureFrame");
    SceneObject* grid = frame->gridTransform.Get();
    const auto shows = [&](int id) { return Under(grid, "Picture" + std::to_string(id))->GetComponent<Button>()->TargetGraphic()->sprite; };
    EXPECT_EQ(shows(0), Resources::LoadSprite("Frame/0"));
    EXPECT_EQ(shows(1)->ResourcePath(), "lock");
    EXPECT_EQ(Marked(grid), std::vector<std::string>{"Picture0"});
    Click("Picture0");
    EXPECT_FLOAT_EQ(pet::Stats::money, money) << "the picture already hanging costs nothing";
    EXPECT_EQ(Count(keys::FrameForRoom(0)), 0);

    pet::Stats::money = 300;
    Click("Picture5");  // unlocks
    Click("Picture5");  // hangs
    EXPECT_EQ(Count(keys::FrameForRoom(0)), 5);
    EXPECT_EQ(Marked(grid), std::vector<std::string>{"Picture5"});
    Click("Picture0");
    EXPECT_EQ(Marked(grid), std::vector<std::string>{"Picture0"});
    EXPECT_FLOAT_EQ(pet::Stats::money, 50);
}

INSTANTIATE_TEST_SUITE_P(Saves, StartingLookTest,
                         ::testing::Values(StartCase{"NewPet", false, -1}, StartCase{"SaveFromBefore", true, -1},
                                           StartCase{"SaveThatBoughtAStartColour", true, 2}),
                         [](const auto& p) { return std::string(p.param.what); });

}  // namespace
