#pragma once

// The program's scenes as main() wires them, over a save of the test's own and the embedded cloud,
// and what a player sees of them: the screen tests walk these.
#include "OnlineWiring.h"
#include "online/OnlineAccount.h"
#include "SceneTable.h"

#include "foundation/SaveKeys.h"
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

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace programscenes {

using namespace engine;

// The program's scenes over a save of the test's own and the embedded cloud, as main() wires them.
struct Program {
    std::filesystem::path dir = testsupport::TestScratchDir("tp-program-scenes");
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
        // A new pet's guide would cover the screens these tests look at; it has tests of its own.
        store->SetInt(foundation::SaveKeys::kGuideShown, 1);
        Clock::Set(*DateTime::ParseIso("2024-01-01T10:00:00"));
        Random::Seed(3);
        pet::CatalogueManager::LoadShared(Resources::Root());
        SetDefaultCloudServices(MakeCloudServices("", dir / "cloud"));
        systems = InstallRuntime(engine);
        InstallHomeContent();
        InstallOnlineHome();
        online::InstallAccount();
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
    // A saved pet last seen two hours before the clock: home greets it with the welcome-back card.
    void AwayForTwoHours() {
        for (const char* need : {"hunger", "health", "happy", "energy"}) store->SetFloat(need, 60);
        store->SetFloat("money", 100);
        store->SetInt("lvl", 1);
        store->SetString("sysString", std::to_string(DateTime::ParseIso("2024-01-01T08:00:00")->ToBinary()));
    }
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

// The name also becomes the test's name in the parameterised suites, so it must be unique within
// its suite and made of letters, digits or underscores.
struct Scene {
    const char* name;
    std::function<void(Program&)> show;
};

inline void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

// The canvas an object is drawn on.
inline const Canvas* CanvasOf(const SceneObject& o) {
    // The search starts at the object itself and stops at the nearest canvas, so a nested canvas
    // wins over the one around it.
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (const Canvas* c = p->GetComponent<Canvas>()) return c;
    return nullptr;
}

inline std::string PathOf(const SceneObject& o) {
    std::string path = o.name;
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) path = p->name + "/" + path;
    return path;
}

inline bool Inside(const RectF& inner, const RectF& outer) {
    // Half a unit of slack on each side absorbs rounding in the layout: an outer span of 0 to 100
    // accepts an inner one from -0.5 to 100.5.
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.XMax() <= outer.XMax() + kSlack &&
           inner.YMax() <= outer.YMax() + kSlack;
}

inline bool Touch(const RectF& a, const RectF& b) {
    // The overlap must pass half a unit in both directions, so boxes that share an edge, or
    // overlap by 0.4 x 30, do not count as touching.
    const RectF i = a.Intersect(b);
    return i.w > 0.5f && i.h > 0.5f;
}

// What the player can read: texts showing something, in an active object, not see-through.
inline std::vector<Text*> VisibleTexts(Engine& engine) {
    // The pointers belong to the engine's objects and must not be used after another scene is
    // loaded.
    std::vector<Text*> out;
    for (const auto& o : engine.Objects()) {
        if (o->IsRemoved() || !o->ActiveInHierarchy()) continue;
        Text* t = o->GetComponent<Text>();
        if (t && t->Enabled() && !t->text.empty() && t->DrawColor().a > 0.01f && t->Rect()) out.push_back(t);
    }
    return out;
}


}  // namespace programscenes
