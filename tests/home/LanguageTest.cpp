// The home scene as the game loads it, read in English and in Polish: a change of language
// rewrites what is on screen at once, counts take their Polish forms, and no text the scene
// shows falls back to English.
#include "HomeFixture.h"

#include "platform/core/Log.h"
#include "platform/resources/Strings.h"

#include <algorithm>

using namespace engine;

namespace {

struct HomeLanguageTest : HomeFixture {
    HomeLanguageTest() {
        // Fresh tables and warnings, so a fallback warned about by an earlier test still shows.
        Strings::Reset();
        Strings::SetLanguage("en");
    }
    ~HomeLanguageTest() override { Strings::SetLanguage("en"); }

    // A text under a named object, whether or not its panel is open.
    std::string TextUnder(const std::string& parent, const std::string& child) const {
        for (const auto& o : engine.Objects()) {
            if (o->IsRemoved() || o->name != parent) continue;
            if (SceneObject* found = Descendant(*o, child))
                if (auto* text = found->GetComponent<Text>()) return text->text;
        }
        return "<no " + parent + "/" + child + ">";
    }
    std::string Note(const std::string& panel) const { return TextUnder(panel, "MissingCoins"); }
    static std::vector<std::string> StringWarnings(const LogCapture& log) {
        std::vector<std::string> found;
        for (const std::string& line : log.Texts(LogLevel::Warning))
            if (line.find("Strings:") != std::string::npos) found.push_back(line);
        return found;
    }
};

struct Label {
    const char* parent;
    const char* child;
    const char* english;
    const char* polish;
};

// The panels' fixed labels, open or closed.
const Label kLabels[] = {
    {"LvlPanel", "Title", "Level", "Poziom"},
    {"LvlUpPanel", "Title", "Level up!", "Nowy poziom!"},
    {"Ok", "Text", "OK", "OK"},
    {"Panel", "Title", "Menu", "Menu"},
    {"RoomColorPanel", "Title", "Room colours", "Kolory pokoju"},
    {"WallTab", "Label", "Wall", "Ściana"},
    {"FloorTab", "Label", "Floor", "Podłoga"},
    {"SkirtingTab", "Label", "Skirting", "Listwa"},
    {"FramePanel", "Title", "Pictures", "Obrazki"},
};

TEST_F(HomeLanguageTest, SwitchingToPolishRewritesTheOpenSceneAtOnce) {
    LogCapture log;
    Save(60, 60, 50);
    Start();
    for (const Label& l : kLabels) EXPECT_EQ(TextUnder(l.parent, l.child), l.english) << l.parent << "/" << l.child;

    // A refused colour leaves its note up, and a locked picture shows its price.
    Click("PaintButton");
    Step(12);
    Click("BuyColor1");
    Step();
    ASSERT_EQ(Note("RoomColorPanel"), "1 more coin needed");
    Click("PictureFrame");
    Step();
    ASSERT_EQ(TextUnder("Picture5", "Price"), "250 coins");

    Strings::SetLanguage("pl");
    for (const Label& l : kLabels) EXPECT_EQ(TextUnder(l.parent, l.child), l.polish) << l.parent << "/" << l.child;
    EXPECT_EQ(Note("RoomColorPanel"), "Potrzebujesz jeszcze 1 monetę");
    EXPECT_EQ(TextUnder("Picture5", "Price"), "250 monet");

    // Everything built from now on, the next home scene too, comes in Polish.
    Click("Picture5");
    EXPECT_EQ(Note("FramePanel"), "Potrzebujesz jeszcze 200 monet");
    engine.LoadScene(0);
    engine.Frame(0.0);
    engine.Frame(kStep);
    for (const Label& l : kLabels) EXPECT_EQ(TextUnder(l.parent, l.child), l.polish) << "reloaded " << l.parent;

    Strings::SetLanguage("en");
    EXPECT_EQ(TextUnder("FramePanel", "Title"), "Pictures");
    EXPECT_EQ(StringWarnings(log), std::vector<std::string>{});
}

TEST_F(HomeLanguageTest, TheMissingCoinsNoteTakesThePolishFormOfItsCount) {
    struct Case {
        int missing;
        const char* note;
    };
    const Case cases[] = {
        {1, "Potrzebujesz jeszcze 1 monetę"},   {2, "Potrzebujesz jeszcze 2 monety"},
        {4, "Potrzebujesz jeszcze 4 monety"},   {5, "Potrzebujesz jeszcze 5 monet"},
        {12, "Potrzebujesz jeszcze 12 monet"},  {14, "Potrzebujesz jeszcze 14 monet"},
        {21, "Potrzebujesz jeszcze 21 monet"},  {22, "Potrzebujesz jeszcze 22 monety"},
        {25, "Potrzebujesz jeszcze 25 monet"},  {112, "Potrzebujesz jeszcze 112 monet"},
        {122, "Potrzebujesz jeszcze 122 monety"}, {250, "Potrzebujesz jeszcze 250 monet"},
    };
    LogCapture log;
    Strings::SetLanguage("pl");
    Save(60, 60, 0);
    Start();
    Click("PictureFrame");
    Step();
    for (const Case& c : cases) {
        pet::Stats::money = static_cast<float>(250 - c.missing);
        Click("Picture5");
        EXPECT_EQ(Note("FramePanel"), c.note) << c.missing;
    }
    EXPECT_EQ(StringWarnings(log), std::vector<std::string>{});
}

}  // namespace
