// The first visit's guide on the home scene as the game loads it: a new pet meets it once, a
// saved game never does, and the settings show it again.
#include "HomeFixture.h"

#include "home/FirstVisitGuide.h"
#include "platform/resources/Strings.h"
#include "support/PressBack.h"

using engine::SceneObject;
using home::FirstVisitGuide;

namespace {

namespace keys = foundation::SaveKeys;

struct FirstVisitGuideTest : HomeFixture {
    FirstVisitGuideTest() { NewPet(); }
    // A save with nothing in it, the guide's key neither.
    void NewPet() {
        engine::SaveStore::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove(dir / "save.db");
        store = engine::SaveStore::Open(dir / "save.db");
        engine::SaveStore::SetCurrent(store.get());
    }
    FirstVisitGuide* Guide() const { return engine.FindObjectOfType<FirstVisitGuide>(); }
    bool Up() const { return Guide()->panel->ActiveSelf(); }
    std::string Card() const { return Guide()->text->text; }
    void PressBack() { testsupport::PressBack(engine); }
    void Reload() {
        engine.LoadScene(0);
        engine.Frame(0.0);
        engine.Frame(kStep);
    }
};

TEST_F(FirstVisitGuideTest, ANewPetIsShownFourCardsOneTapEachAndNeverAgain) {
    Start();
    ASSERT_TRUE(Up());
    const std::vector<std::string> cards = {
        "Drag food from the fridge to the turtle's mouth to feed it.",
        "This button opens the fridge. Its cart is the shop, where coins buy food and care.",
        "The bars show hunger, health, happiness and energy. Care keeps them full.",
        "Go right to the games room: every minigame pays coins for your score.",
    };
    SceneObject* apple = Descendant(*Guide()->panel, "GuideApple");
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(Guide()->StepShown(), static_cast<int>(i));
        EXPECT_EQ(Card(), cards[i]);
        EXPECT_EQ(Guide()->counter->text, std::to_string(i + 1) + " / 4");
        EXPECT_EQ(apple->ActiveSelf(), i == 0) << "only the first card's hand carries the apple";
        // The hand moves from where it points first to where it ends.
        const engine::Vector2 from = Guide()->hand->AnchoredPosition();
        RunSeconds(1.0);
        EXPECT_NE(Guide()->hand->AnchoredPosition().x + Guide()->hand->AnchoredPosition().y, from.x + from.y) << i;
        EXPECT_FALSE(store->HasKey(keys::kGuideShown));
        Click("GuideShade");
        Step();
    }
    EXPECT_FALSE(Up());
    EXPECT_EQ(Guide()->StepShown(), -1);
    EXPECT_EQ(Count(keys::kGuideShown), 1);
    Reload();
    EXPECT_FALSE(Up()) << "seen once, it does not open again";
}

TEST_F(FirstVisitGuideTest, ASavedGameNeverSeesIt) {
    Save();
    Start();
    EXPECT_FALSE(Up());
    Step(60);
    EXPECT_FALSE(Up());
}

// Skip and the back key end it at once, the back key before any panel under it; either way it
// is not shown by itself again, and the settings show it again from its first card.
struct GuideEndTest : FirstVisitGuideTest, ::testing::WithParamInterface<bool> {};

TEST_P(GuideEndTest, SkipAndTheBackKeyEndItAndTheSettingsShowItAgain) {
    const bool skipButton = GetParam();
    Start();
    ASSERT_TRUE(Up());
    Click("GuideShade");  // on to the second card
    if (skipButton) {
        Click("GuideSkip");
    } else {
        Click("SettingsButton");  // a panel under the guide: the key closes the guide first
        PressBack();
        EXPECT_TRUE(Descendant(*engine.Find("SettingsCanvas"), "SettingsShade")->ActiveSelf());
        PressBack();
    }
    EXPECT_FALSE(Up());
    EXPECT_EQ(Count(keys::kGuideShown), 1);
    Step(60);
    EXPECT_FALSE(Up());

    Click("SettingsButton");
    Click("ShowGuideButton");
    EXPECT_TRUE(Up());
    EXPECT_EQ(Guide()->StepShown(), 0);
    EXPECT_FALSE(Descendant(*engine.Find("SettingsCanvas"), "SettingsShade")->ActiveSelf()) << "the settings step aside";
    engine::Strings::SetLanguage("pl");
    EXPECT_EQ(Card(), "Przeciągnij jedzenie z lodówki do pyszczka żółwia, żeby go nakarmić.");
    EXPECT_EQ(Descendant(*Guide()->panel, "GuideSkip")->FindChild("Text")->GetComponent<engine::Text>()->text, "Pomiń");
    engine::Strings::SetLanguage("en");
    PressBack();
    EXPECT_FALSE(Up());
}

INSTANTIATE_TEST_SUITE_P(SkipOrBack, GuideEndTest, ::testing::Values(true, false));

}  // namespace
