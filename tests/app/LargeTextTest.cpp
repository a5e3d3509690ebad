// Large text over every scene as the program builds it, in each language: each text the player
// can see grows only within its own rectangle, so no two texts that stood apart at their own
// sizes touch at large size. Judged by the laid out boxes, which are what the renderer draws.
#include "ProgramScenes.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace programscenes;

namespace {

int CanvasOrder(const SceneObject& o) {
    const Canvas* c = CanvasOf(o);
    return c ? c->sortOrder : 0;
}

// A text a picture of a higher canvas covers (a panel over the room, its shade) is not read, so
// it cannot clash with what is read over it.
bool Covered(Engine& engine, const Text& text, const RectF& box) {
    const int order = CanvasOrder(text.Object());
    for (const auto& o : engine.Objects()) {
        if (o->IsRemoved() || !o->ActiveInHierarchy()) continue;
        const Image* image = o->GetComponent<Image>();
        if (!image || !image->Enabled() || !image->Rect() || image->DrawColor().a < 0.5f) continue;
        if (CanvasOrder(*o) > order && Inside(box, image->Rect()->CanvasRect())) return true;
    }
    return false;
}

struct LargeTextTest : ::testing::TestWithParam<Scene> {
    ~LargeTextTest() override {
        Text::SetScale(1.0f);
        Strings::SetLanguage("en");
    }
};

TEST_P(LargeTextTest, EveryTextGrowsWithinItsOwnRectangle) {
    for (const char* language : {"en", "pl"}) {
        SCOPED_TRACE(language);
        Program program;
        Strings::SetLanguage(language);
        GetParam().show(program);
        const std::vector<Text*> texts = VisibleTexts(program.engine);
        ASSERT_FALSE(texts.empty());

        struct Shown {
            Text* text;
            RectF rect, normal, large;
        };
        std::vector<Shown> shown;
        bool grew = false;
        for (Text* t : texts) {
            Text::SetScale(1.0f);
            const RectF normal = t->LaidOutBox();
            Text::SetScale(Text::kLargeScale);
            shown.push_back({t, t->Rect()->CanvasRect(), normal, t->LaidOutBox()});
            grew = grew || t->LaidOut().fontSize > t->fontSize;
        }
        EXPECT_TRUE(grew) << "large text made no text larger";

        for (const Shown& s : shown) {
            if (Inside(s.normal, s.rect)) {
                EXPECT_TRUE(Inside(s.large, s.rect)) << PathOf(s.text->Object()) << " \"" << s.text->text
                                                     << "\" leaves its rectangle at large size";
            }
        }
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const Shown &a = shown[i], &b = shown[j];
                if (!Touch(a.normal, b.normal) && !Covered(program.engine, *a.text, a.large) &&
                    !Covered(program.engine, *b.text, b.large)) {
                    EXPECT_FALSE(Touch(a.large, b.large))
                        << PathOf(a.text->Object()) << " \"" << a.text->text << "\" and " << PathOf(b.text->Object())
                        << " \"" << b.text->text << "\" overlap at large size";
                }
            }
    }
}

// Home with a list open, its panels, the wardrobe, and each minigame's playing screen and
// game-over board.
const Scene kScenes[] = {
    {"HomeShopList", [](Program& p) {
         p.Load(0);
         p.Click("OpenButton");
         p.Click("ShopButton");
         p.Click("Category0");
     }},
    {"HomeFridgeList", [](Program& p) {
         p.store->SetInt("fruit0", 3);
         p.store->SetInt("fruit1", 12);
         p.Load(0);
         p.Click("OpenButton");
     }},
    {"HomeSettingsPanel", [](Program& p) {
         p.Load(0);
         p.Click("SettingsButton");
     }},
    {"HomeLevelPanel", [](Program& p) {
         p.Load(0);
         p.Click("LvlButton");
     }},
    {"HomeWelcomeBack", [](Program& p) {
         p.AwayForTwoHours();
         p.Load(0);
     }},
    {"HomeQuietHours", [](Program& p) {
         p.Load(0);
         p.Click("SettingsButton");
         p.Click("QuietHoursButton");
     }},
    {"HomeGuide", [](Program& p) {
         p.Load(0);
         p.Click("SettingsButton");
         p.Click("ShowGuideButton");
         p.Click("GuideShade");  // the longest card
     }},
    {"Wardrobe", [](Program& p) { p.Load(1); }},
    {"FoodCatchPlaying", [](Program& p) { p.Load(2), p.StartRun(); }},
    {"FoodCatchOver", [](Program& p) { p.Load(2), p.EndRun(); }},
    {"ClimberPlaying", [](Program& p) { p.Load(3), p.StartRun(); }},
    {"ClimberOver", [](Program& p) { p.Load(3), p.EndRun(); }},
    {"SkatePlaying", [](Program& p) { p.Load(4), p.StartRun(); }},
    {"SkateOver", [](Program& p) { p.Load(4), p.EndRun(); }},
    {"DinghyPlaying", [](Program& p) { p.Load(5), p.StartRun(); }},
    {"DinghyOver", [](Program& p) { p.Load(5), p.EndRun(); }},
    {"TilesPlaying", [](Program& p) { p.Load(6), p.StartRun(); }},
    {"TilesOver", [](Program& p) { p.Load(6), p.EndRun(); }},
    {"JetPlaying", [](Program& p) { p.Load(7), p.StartRun(); }},
    {"JetOver", [](Program& p) { p.Load(7), p.EndRun(); }},
};

INSTANTIATE_TEST_SUITE_P(Scenes, LargeTextTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& scene) { return std::string(scene.param.name); });

// A button's art rounds off at its ends, so a label that runs to the edge reads as cut: on every
// minigame's game-over panel, in the longer language at the larger size, each label inside its
// button keeps at least a fifth of the button's height clear at either end, and a tenth above
// and below its lines.
struct PanelLabelTest : LargeTextTest {};

TEST_P(PanelLabelTest, EveryButtonLabelKeepsClearOfItsButtonsEnds) {
    Program program;
    Strings::SetLanguage("pl");
    Text::SetScale(Text::kLargeScale);
    GetParam().show(program);
    int judged = 0;
    for (const auto& o : program.engine.Objects()) {
        if (o->IsRemoved() || !o->ActiveInHierarchy()) continue;
        const Button* b = o->GetComponent<Button>();
        const UiRect* r = o->GetComponent<UiRect>();
        if (!b || !b->IsActiveAndEnabled() || !r) continue;
        const RectF button = r->CanvasRect();
        for (Text* label : VisibleTexts(program.engine)) {
            if (label->Object().Parent() != o.get()) continue;
            // A caption under a round icon is the icon's name, not a label inside it.
            if (!Inside(label->Rect()->CanvasRect(), button)) continue;
            ++judged;
            const float margin = button.h / 5.0f;
            const RectF room{button.x + margin, button.y, button.w - 2.0f * margin, button.h};
            const RectF box = label->LaidOutBox();
            EXPECT_TRUE(box.x >= room.x - 0.5f && box.XMax() <= room.XMax() + 0.5f)
                << PathOf(*o) << " \"" << label->text << "\" runs from " << box.x - button.x << " to "
                << button.XMax() - box.XMax() << " of its ends, wanted " << margin;
            const float rim = button.h / 10.0f;
            EXPECT_TRUE(box.y >= button.y + rim - 0.5f && box.YMax() <= button.YMax() - rim + 0.5f)
                << PathOf(*o) << " \"" << label->text << "\" is " << box.h << " high in a button " << button.h
                << " high";
        }
    }
    EXPECT_GT(judged, 0) << "labels judged";
}

const Scene kPanels[] = {
    {"FoodCatchOver", [](Program& p) { p.Load(2), p.EndRun(); }},
    {"ClimberOver", [](Program& p) { p.Load(3), p.EndRun(); }},
    {"SkateOver", [](Program& p) { p.Load(4), p.EndRun(); }},
    {"DinghyOver", [](Program& p) { p.Load(5), p.EndRun(); }},
    {"TilesOver", [](Program& p) { p.Load(6), p.Click("StartButton"), p.EndRun(); }},
    {"JetOver", [](Program& p) { p.Load(7), p.EndRun(); }},
};

INSTANTIATE_TEST_SUITE_P(Panels, PanelLabelTest, ::testing::ValuesIn(kPanels),
                         [](const ::testing::TestParamInfo<Scene>& scene) { return std::string(scene.param.name); });

}  // namespace
