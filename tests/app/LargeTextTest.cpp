// Large text over every scene as the program builds it, in each language: each text the player
// can see grows only within its own rectangle, so no two texts that stood apart at their own
// sizes touch at large size. Judged by the laid out boxes, which are what the renderer draws.
#include "OnlineWiring.h"
#include "SceneTable.h"

#include "home/HomeContent.h"
#include "minigames/runs/ArcadeManager.h"
#include "minigames/runs/MinigamesManager.h"
#include "pet/CatalogueManager.h"
#include "pet/UIController.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Strings.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/CloudServices.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Scene;

// The program's scenes over a save of the test's own and the embedded cloud, as main() wires them.
struct Program {
    std::filesystem::path dir = testsupport::TestScratchDir("tp-large-text");
    std::unique_ptr<SaveStore> store;
    Engine engine;
    RuntimeSystems systems;

    Program() {
        StaticState::ResetAll();
        MainThreadQueue::Clear();
        Resources::SetRoot(TP_ASSETS_DIR);
        Screen::SetSize(1080, 1920);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = SaveStore::Open(dir / "save.db");
        SaveStore::SetCurrent(store.get());
        Clock::Set(*DateTime::ParseIso("2024-01-01T10:00:00"));
        Random::Seed(3);
        pet::CatalogueManager::LoadShared(Resources::Root());
        SetDefaultCloudServices(MakeCloudServices("", dir / "cloud"));
        systems = InstallRuntime(engine);
        InstallHomeContent();
        InstallOnlineHome();
        InstallOnlineSeams();
        for (const SceneEntry& s : GameScenes()) engine.RegisterScene(s.buildIndex, s.name, s.build);
    }
    ~Program() {
        engine.Quit();
        SetHomeContentBuilder(nullptr);
        pet::UIController::SetUnlockRoutine(nullptr);
        SetDefaultCloudServices(nullptr);
        MainThreadQueue::Clear();
        StaticState::ResetAll();
        SaveStore::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void Frames(int n) { engine.RunFrames(n, 1.0 / 60.0); }
    void Load(int buildIndex) {
        engine.LoadScene(buildIndex);
        Frames(10);
    }
    void Click(const std::string& name) {
        UiSystem::ClickByName(engine, name);
        Frames(20);  // lists fill over a few frames
    }
    // A run started, then over, in whichever run manager the minigame has.
    void StartRun() {
        if (MinigamesManager* m = MinigamesManager::Instance()) m->StartGame();
        else if (ArcadeManager* a = engine.FindObjectOfType<ArcadeManager>()) a->StartGame();
        Frames(30);
    }
    void EndRun() {
        StartRun();
        if (MinigamesManager* m = MinigamesManager::Instance()) m->GameOver();
        else if (ArcadeManager* a = engine.FindObjectOfType<ArcadeManager>()) a->GameOver();
        Frames(30);
    }
};

struct Scene {
    const char* name;
    std::function<void(Program&)> show;
};

void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

std::string PathOf(const SceneObject& o) {
    std::string path = o.name;
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) path = p->name + "/" + path;
    return path;
}

bool Inside(const RectF& inner, const RectF& outer) {
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.XMax() <= outer.XMax() + kSlack &&
           inner.YMax() <= outer.YMax() + kSlack;
}

bool Touch(const RectF& a, const RectF& b) {
    const RectF i = a.Intersect(b);
    return i.w > 0.5f && i.h > 0.5f;
}

// What the player can read: texts showing something, in an active object, not see-through.
std::vector<Text*> VisibleTexts(Engine& engine) {
    std::vector<Text*> out;
    for (const auto& o : engine.Objects()) {
        if (o->IsRemoved() || !o->ActiveInHierarchy()) continue;
        Text* t = o->GetComponent<Text>();
        if (t && t->Enabled() && !t->text.empty() && t->DrawColor().a > 0.01f && t->Rect()) out.push_back(t);
    }
    return out;
}

int CanvasOrder(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (const Canvas* c = p->GetComponent<Canvas>()) return c->sortOrder;
    return 0;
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

}  // namespace
