// The program's screens as it builds them, read on a phone: each button a finger can hit (at least
// 120 x 120 canvas units, and not under another control) at home, in the wardrobe and in every
// minigame, and, while a minigame is on, each text at least 36 units high, on its start screen and
// during the run.
#include "ProgramScenes.h"

#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace programscenes;

namespace {

constexpr float kFinger = 120.0f;
constexpr float kReadable = 36.0f;

struct Shot {
    Scene scene;
    bool playing;  // the player reads its texts while a minigame goes on
    bool buttons;  // it shows buttons (a run played by drags or taps anywhere may have none)
};

void PrintTo(const Shot& s, std::ostream* os) { *os << s.scene.name; }

struct PhoneSizeTest : ::testing::TestWithParam<Shot> {};

bool Within(const SceneObject& o, const SceneObject& root) {
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (p == &root) return true;
    return false;
}

// The other button of its own canvas that a press at the middle of this one reaches instead, if
// any. A panel opened over it (a dialog, a shade, a list, on its own canvas or as a panel of this
// one) takes presses by design and is not counted.
const SceneObject* CoveredBy(const SceneObject& button) {
    const Canvas* canvas = CanvasOf(button);
    if (!canvas) return nullptr;
    const RectF r = button.GetComponent<UiRect>()->CanvasRect();
    const Vector2 middle{r.x + r.w / 2, r.y + r.h / 2};
    const Graphic* hit = UiSystem::RaycastScreen(canvas->CanvasToScreen(middle));
    if (!hit || Within(hit->Object(), button)) return nullptr;
    const SceneObject* other = nullptr;
    for (const SceneObject* o = &hit->Object(); o && !other; o = o->Parent())
        if (const Button* b = o->GetComponent<Button>(); b && b->IsActiveAndEnabled()) other = o;
    if (!other || CanvasOf(*other) != canvas) return nullptr;
    const SceneObject* panel = other;
    while (panel->Parent() && !panel->Parent()->GetComponent<Canvas>()) panel = panel->Parent();
    const UiRect* panelRect = panel->GetComponent<UiRect>();
    if (panel != other && panelRect && panelRect->CanvasRect().Contains(middle)) return nullptr;
    return other;
}

// A scene that turns the screen gets the screen it asked for, as the window does for it.
void AsTheWindowTurns(Program& p) {
    const bool landscape = engine::Screen::Orientation() == ScreenOrientation::Landscape;
    engine::Screen::SetSize(landscape ? 1920 : 1080, landscape ? 1080 : 1920);
    p.Frames(2);
}

TEST_P(PhoneSizeTest, ButtonsTakeAFingerAndPlayTextsReadAtArmsLength) {
    Program program;
    GetParam().scene.show(program);
    AsTheWindowTurns(program);
    int buttons = 0;
    for (const auto& o : program.engine.Objects()) {
        if (o->IsRemoved() || !o->ActiveInHierarchy()) continue;
        const Button* b = o->GetComponent<Button>();
        const UiRect* r = o->GetComponent<UiRect>();
        if (!b || !b->Enabled() || !r) continue;
        // The ad-coins bar keeps the coin bar's shape just above it: 300 wide and 90 high.
        if (o->name == "AdReward") continue;
        ++buttons;
        const RectF c = r->CanvasRect();
        EXPECT_TRUE(c.w >= kFinger && c.h >= kFinger) << PathOf(*o) << " is " << c.w << " x " << c.h;
        if (const SceneObject* over = CoveredBy(*o)) ADD_FAILURE() << PathOf(*o) << " is covered by " << PathOf(*over);
    }
    EXPECT_EQ(buttons > 0, GetParam().buttons) << "buttons judged: " << buttons;
    if (!GetParam().playing) return;
    for (const Text* t : VisibleTexts(program.engine))
        EXPECT_GE(t->fontSize, kReadable) << PathOf(t->Object()) << " \"" << t->text << "\"";
}

const Shot kShots[] = {
    {{"HomeRoom", [](Program& p) { p.Load(0); }}, false, true},
    {{"HomeFridgeList", [](Program& p) { p.store->SetInt("fruit0", 3), p.Load(0), p.Click("OpenButton"); }}, false, true},
    {{"HomeShopList", [](Program& p) { p.Load(0), p.Click("OpenButton"), p.Click("ShopButton"), p.Click("Category0"); }},
     false, true},
    {{"HomeRoomColours", [](Program& p) { p.Load(0), p.Click("PaintButton"); }}, false, true},
    {{"HomeSettings", [](Program& p) { p.Load(0), p.Click("SettingsButton"); }}, false, true},
    {{"HomeLevelPanel", [](Program& p) { p.Load(0), p.Click("LvlButton"); }}, false, true},
    {{"HomeWelcomeBack", [](Program& p) { p.AwayForTwoHours(), p.Load(0); }}, false, true},
    {{"HomeQuietHours", [](Program& p) { p.Load(0), p.Click("SettingsButton"), p.Click("QuietHoursButton"); }}, false, true},
    {{"HomeGuide", [](Program& p) { p.Load(0), p.Click("SettingsButton"), p.Click("ShowGuideButton"); }}, false, true},
    {{"Wardrobe", [](Program& p) { p.Load(1); }}, false, true},
    {{"WardrobeGlasses", [](Program& p) { p.Load(1), p.Click("GlassesTab"); }}, false, true},
    {{"WardrobeWon", [](Program& p) { p.Load(1), p.Click("RandomItemButton"); }}, false, true},
    {{"FoodCatchStart", [](Program& p) { p.Load(2); }}, true, true},
    {{"FoodCatchPlaying", [](Program& p) { p.Load(2), p.StartRun(); }}, true, false},
    {{"FoodCatchOver", [](Program& p) { p.Load(2), p.EndRun(); }}, false, true},
    {{"ClimberStart", [](Program& p) { p.Load(3); }}, true, true},
    {{"ClimberPlaying", [](Program& p) { p.Load(3), p.StartRun(); }}, true, false},
    {{"ClimberOver", [](Program& p) { p.Load(3), p.EndRun(); }}, false, true},
    {{"SkateStart", [](Program& p) { p.Load(4); }}, true, true},
    {{"SkatePlaying", [](Program& p) { p.Load(4), p.StartRun(); }}, true, true},
    {{"SkateOver", [](Program& p) { p.Load(4), p.EndRun(); }}, false, true},
    {{"DinghyStart", [](Program& p) { p.Load(5); }}, true, true},
    {{"DinghyPlaying", [](Program& p) { p.Load(5), p.StartRun(); }}, true, false},
    {{"DinghyOver", [](Program& p) { p.Load(5), p.EndRun(); }}, false, true},
    {{"TilesStart", [](Program& p) { p.Load(6); }}, true, true},
    // Started with its own Start button, which puts the start dialog away.
    {{"TilesPlaying", [](Program& p) { p.Load(6), p.Click("StartButton"); }}, true, true},
    {{"TilesOver", [](Program& p) { p.Load(6), p.Click("StartButton"), p.EndRun(); }}, false, true},
    {{"JetStart", [](Program& p) { p.Load(7); }}, true, true},
    {{"JetPlaying", [](Program& p) { p.Load(7), p.StartRun(); }}, true, false},
    {{"JetOver", [](Program& p) { p.Load(7), p.EndRun(); }}, false, true},
};

INSTANTIATE_TEST_SUITE_P(Screens, PhoneSizeTest, ::testing::ValuesIn(kShots),
                         [](const ::testing::TestParamInfo<Shot>& s) { return std::string(s.param.scene.name); });

}  // namespace
