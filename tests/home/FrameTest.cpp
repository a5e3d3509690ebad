// The picture frame on the home scene as the game loads it: unlocking for 250 coins, choices per
// room, the chooser, and stored choices that name no picture.
#include "HomeFixture.h"

#include "home/Frame.h"

#include "platform/core/Log.h"

using namespace engine;
namespace keys = foundation::SaveKeys;

namespace {

// Plays the picture frame through its chooser: a click on a locked picture buys it, a click on an
// unlocked one hangs it in the room on show, and the tests compare the sprites, the save and the
// balance. Begin stores the money and the room before Start loads the scene, then takes the frame
// and its chooser from the loaded scene, and the button helpers depend on both. Buttons are found
// by name on each call because an unlock rebuilds the chooser. Unlock keys are shared by the
// rooms, while each room has a key of its own for its choice.
struct FrameTest : HomeFixture {
    void Begin(float money = 1000, int room = 0) {
        Save(60, 60, money);
        store->SetInt(keys::kRoomID, room);
        Start();
        frame = home::Frame::Instance();
        ASSERT_NE(frame, nullptr);
        chooser = frame->panel.Get();
    }
    // The chooser's button for a picture, if one stands.
    SceneObject* Button(int id) const {
        for (SceneObject* child : frame->gridTransform->Children())
            if (!child->IsRemoved() && child->name == "Picture" + std::to_string(id)) return child;
        return nullptr;
    }
    // Leaves out children marked for removal, so the old buttons of a rebuilt chooser are not
    // counted along with the new ones.
    int Buttons() const {
        int n = 0;
        for (SceneObject* child : frame->gridTransform->Children()) n += child->IsRemoved() ? 0 : 1;
        return n;
    }
    // What the button displays: the picture itself once unlocked, the lock before. The button must
    // stand, as the result of the lookup is used unchecked.
    SpritePtr Shows(int id) const { return Button(id)->GetComponent<engine::Button>()->TargetGraphic()->sprite; }
    // Reads whether the text is enabled, not whether its object is active, so the price object has
    // to exist on unlocked buttons too.
    bool PriceShows(int id) const { return Descendant(*Button(id), "Price")->GetComponent<Text>()->Enabled(); }
    SpritePtr Wall() const { return frame->image->sprite; }
    static SpritePtr Picture(int id) { return Resources::LoadSprite("Frame/" + std::to_string(id)); }
    bool NoteShows() const { return Descendant(*chooser, "MissingCoins")->ActiveInHierarchy(); }

    home::Frame* frame = nullptr;
    SceneObject* chooser = nullptr;
};

TEST_F(FrameTest, TheChooserListsEveryPictureLockedWithItsPriceUntilBought) {
    Begin();
    // Ids count from 0 and the test looks at number 11, so fewer than twelve pictures would leave
    // it without a button.
    ASSERT_GE(frame->PictureCount(), 12);
    // Written after the scene has loaded, so the chooser must read the unlock keys when it opens.
    store->SetInt(keys::FrameUnlocked(3), 1);
    store->SetInt(keys::FrameUnlocked(4), 2);  // only 1 unlocks
    Click("PictureFrame");
    EXPECT_TRUE(chooser->ActiveSelf());
    EXPECT_EQ(Buttons(), frame->PictureCount());
    EXPECT_EQ(Shows(3), Picture(3));
    EXPECT_FALSE(PriceShows(3));
    // One picture with no key, one whose key holds a value other than 1, and one at the high end
    // of the ids.
    for (int id : {1, 4, 11}) {
        EXPECT_EQ(Shows(id)->ResourcePath(), "lock") << id;
        EXPECT_TRUE(PriceShows(id)) << id;
    }
}

// The balance before the click, whether it pays for the picture, and the balance expected
// afterwards.
struct UnlockCase {
    float money;
    bool unlocks;
    float left;
};
struct FrameUnlockTest : FrameTest, ::testing::WithParamInterface<UnlockCase> {};

TEST_P(FrameUnlockTest, APictureUnlocksForTwoHundredFiftyCoinsAndTheChooserIsRebuilt) {
    const UnlockCase c = GetParam();
    Begin(c.money);
    Click("PictureFrame");
    Step();
    // Kept to compare addresses: a different object under the same name is the sign of a rebuild.
    SceneObject* old = Button(5);
    Click("Picture5");
    EXPECT_EQ(Count(keys::FrameUnlocked(5)), c.unlocks ? 1 : 0);
    EXPECT_FLOAT_EQ(pet::Stats::money, c.left);
    EXPECT_FLOAT_EQ(store->GetFloat(keys::kMoney), c.left);
    EXPECT_TRUE(chooser->ActiveSelf());
    EXPECT_EQ(Button(5) != old, c.unlocks) << "an unlock rebuilds the chooser, a refusal leaves it";
    EXPECT_EQ(Buttons(), frame->PictureCount());
    EXPECT_EQ(Shows(5) == Picture(5), c.unlocks);
    EXPECT_EQ(NoteShows(), !c.unlocks);
    if (!c.unlocks) {
        EXPECT_EQ(Descendant(*chooser, "MissingCoins")->GetComponent<Text>()->text, "1 more coin needed");
    }
    EXPECT_FALSE(store->HasKey(keys::FrameForRoom(0))) << "unlocking is not choosing";
}

INSTANTIATE_TEST_SUITE_P(Balances, FrameUnlockTest,
                         ::testing::Values(UnlockCase{250, true, 0}, UnlockCase{249.5f, false, 249.5f},
                                           UnlockCase{600, true, 350}));

// The 300 coins would cover the price, so the failed write is the sole reason for the refusal.
// Coins and unlock must stand or fall together, and a note about missing coins would be untrue.
TEST_F(FrameTest, AnUnlockTheSaveRefusesTakesNoCoinsAndSaysNothingAboutThem) {
    Begin(300);
    Click("PictureFrame");
    ASSERT_TRUE(store->SetRefuseWrites(true));
    Click("Picture2");
    ASSERT_TRUE(store->SetRefuseWrites(false));
    EXPECT_FLOAT_EQ(pet::Stats::money, 300);
    EXPECT_FALSE(store->HasKey(keys::FrameUnlocked(2)));
    EXPECT_FLOAT_EQ(store->GetFloat(keys::kMoney), 300);
    EXPECT_EQ(Shows(2)->ResourcePath(), "lock");
    EXPECT_FALSE(NoteShows());
}

TEST_F(FrameTest, UnlocksAreSharedAndEachRoomKeepsItsOwnChoice) {
    Begin(1000, 1);
    Click("PictureFrame");
    // The first click on a locked picture buys it without hanging it; the second, on the button of
    // the rebuilt chooser, makes the choice.
    Click("Picture2");  // unlocks
    Step();
    Click("Picture2");  // chooses
    EXPECT_EQ(Count(keys::FrameForRoom(1)), 2);
    EXPECT_EQ(Wall(), Picture(2));
    EXPECT_TRUE(chooser->ActiveSelf()) << "choosing leaves the chooser open";

    Click("FramePanelClose");
    EXPECT_FALSE(chooser->ActiveSelf());
    Click("RoomRight");
    EXPECT_EQ(rooms->roomID, 2);
    EXPECT_EQ(Wall(), Picture(2)) << "a room with no choice keeps the picture the frame has";
    Click("PictureFrame");
    EXPECT_EQ(Shows(2), Picture(2)) << "unlocked in every room";
    Click("Picture7");
    Step();
    Click("Picture7");
    EXPECT_EQ(Count(keys::FrameForRoom(2)), 7);
    EXPECT_EQ(Count(keys::FrameForRoom(1)), 2);
    EXPECT_EQ(Wall(), Picture(7));

    Click("RoomLeft");
    EXPECT_EQ(Wall(), Picture(2));
    Start();  // back home later: the room shown hangs its own picture from the start
    // Asks for the instance again, because the frame found by Begin belongs to the scene before
    // this Start.
    EXPECT_EQ(home::Frame::Instance()->image->sprite, Picture(2));
}

struct StoredPictureTest : FrameTest, ::testing::WithParamInterface<int> {};

TEST_P(StoredPictureTest, AStoredChoiceThatIsNoPictureShowsTheDefaultWithOneWarning) {
    Save();
    store->SetInt(keys::FrameForRoom(0), GetParam());
    // Room 1 gets a valid picture, so that passing through it changes the wall and a picture left
    // hanging in room 0 would be noticed.
    store->SetInt(keys::FrameForRoom(1), 6);
    LogCapture log;
    Start();
    frame = home::Frame::Instance();
    const SpritePtr fallback = Picture(0);
    EXPECT_EQ(Wall(), fallback);
    Click("RoomRight");
    EXPECT_EQ(Wall(), Picture(6));
    Click("RoomLeft");
    EXPECT_EQ(Wall(), fallback) << "not the last room's picture";
    // Room 0 was hung at the start and again on the way back, yet its key may appear in one
    // warning only.
    int warnings = 0;
    for (const std::string& w : log.Texts(LogLevel::Warning))
        if (w.find(keys::FrameForRoom(0)) != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

// 12 stands for the first id past the end, so adding a thirteenth picture would make it a valid
// choice and this case would need a higher number.
INSTANTIATE_TEST_SUITE_P(Ids, StoredPictureTest, ::testing::Values(-1, 12, 1000000));

// The two prices differ at their edge: a colour needs a balance above 50, a picture one of at
// least 250.
TEST(CoinsMissingTest, TheShortfallIsTheFewestWholeCoinsThatWouldPay) {
    struct Case {
        float balance;
        int colour, picture;
    };
    // At 50 a colour still lacks 1 coin, while at 250 a picture lacks none. Fractions round up to
    // whole coins: 49.5 needs 201 for a picture, since 200 more would make 249.5. A debt adds to
    // the shortfall: from -3, 53 coins would reach just 50, so a colour needs 54.
    for (const Case c : {Case{0, 51, 250}, Case{50, 1, 200}, Case{49.5f, 1, 201}, Case{50.5f, 0, 200},
                         Case{249.5f, 0, 1}, Case{250, 0, 0}, Case{-3, 54, 253}}) {
        EXPECT_EQ(home::Buy::CoinsMissingForColor(c.balance), c.colour) << c.balance;
        EXPECT_EQ(home::Frame::CoinsMissingForPicture(c.balance), c.picture) << c.balance;
    }
}

}  // namespace
