#pragma once

#include "foundation/Audio.h"
#include "foundation/SaveKeys.h"
#include "home/ButtonItemController.h"
#include "home/Buy.h"
#include "home/ColorsManager.h"
#include "home/HomeContent.h"
#include "home/HomeScene.h"
#include "home/Item.h"
#include "home/RoomManager.h"
#include "home/StatsInfo.h"
#include "home/TurtleLook.h"
#include "home/UISpawner.h"
#include "home/UnlockNewItems.h"
#include "pet/CatalogueManager.h"
#include "pet/Stats.h"
#include "pet/Turtle.h"
#include "pet/UIController.h"
#include "pet/WearData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The home scene as the game loads it: the program's builders (the first screen and the content
// the program plugs in), the real catalogue and assets, over a save file of the test's own. The
// save is set before Start(); the scene's behaviours are found once it has started.
struct HomeFixture : ::testing::Test {
    HomeFixture() {
        engine::StaticState::ResetAll();
        engine::Resources::SetRoot(TP_ASSETS_DIR);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = engine::SaveStore::Open(dir / "save.db");
        engine::SaveStore::SetCurrent(store.get());
        // The first visit's guide would take every tap; its own tests take this away.
        store->SetInt(foundation::SaveKeys::kGuideShown, 1);
        engine::Clock::Set(*engine::DateTime::ParseIso("2024-01-01T10:00:00"));
        engine::Random::Seed(7);
        systems = engine::InstallRuntime(engine, &renderer);
        InstallHomeContent();
        engine.RegisterScene(0, "Home", BuildHomeScene);
        // The scenes the home scene leads to, empty: these tests follow a press only as far as the load.
        engine.RegisterScene(1, "Wardrobe", [](engine::Engine&) {});
        for (std::size_t i = 0; i < HomeGameNames().size(); ++i)
            engine.RegisterScene(static_cast<int>(i) + 2, HomeGameNames()[i], [](engine::Engine&) {});
    }
    ~HomeFixture() override {
        SetHomeContentBuilder(nullptr);
        pet::UIController::SetUnlockRoutine(nullptr);
        engine::StaticState::ResetAll();
        engine::SaveStore::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }

    // A game saved a moment ago, so no time passes offline: needs, coins and level.
    void Save(float energy = 60, float health = 60, float money = 500, int lvl = 1) {
        namespace keys = foundation::SaveKeys;
        store->SetFloat(keys::kHunger, 50);
        store->SetFloat(keys::kHealth, health);
        store->SetFloat(keys::kHappy, 50);
        store->SetFloat(keys::kEnergy, energy);
        store->SetInt(keys::kLvl, lvl);
        store->SetFloat(keys::kExperience, 0);
        store->SetFloat(keys::kMoney, money);
        store->SetString(keys::kSysString, keys::EncodeSysString(engine::Clock::Now()));
    }

    void Start() {
        engine.LoadScene(0);
        engine.Frame(0.0);
        engine.Frame(kStep);
        stats = pet::Stats::Instance();
        audio = foundation::Audio::Instance();
        hud = pet::UIController::Instance();
        buy = home::Buy::Instance();
        info = home::StatsInfo::Instance();
        rooms = home::RoomManager::Instance();
        spawner = home::UISpawner::Instance();
        face = pet::Turtle::Instance();
        look = home::TurtleLook::Instance();
        item = home::Item::Instance();
        ASSERT_TRUE(stats && audio && hud && buy && info && rooms && spawner && face && look && item);
        catalogue = pet::CatalogueManager::Shared();
        kRest = item->startPos;
        kMouth = engine.Find("MouthBody")->transform.Position();
        // On the shell, below the mouth's reach.
        kShell = engine.Find("ShellBody")->transform.Position() + engine::Vector3{0.8f, -0.5f, 0};
    }
    // One frame of one physics step.
    void Step(int frames = 1) { engine.RunFrames(frames, kStep); }
    void RunSeconds(double seconds) { Step(static_cast<int>(seconds / kStep + 0.5)); }
    void Click(const std::string& name) { engine::UiSystem::ClickByName(engine, name); }

    // Holds `count` of an item and takes it from the fridge, as a player does: the menu opens,
    // the item's button is pressed, the menu closes.
    void Hold(pet::ItemCategory category, int id, int count = 1) {
        const std::string name = std::string(pet::ItemCategoryName(category)) + std::to_string(id);
        store->SetInt(name, count);
        rooms->openButton->Click();
        for (int i = 0; i < 200 && !Listed(name); ++i) Step();
        ASSERT_NE(Listed(name), nullptr) << name << " is not in the fridge";
        Step();  // a button is pressed once it shows
        Click(name);
        Click("CloseButton");
    }
    // Drags the item to a world point for some frames, as the pointer does.
    void DragTo(engine::Vector3 point, int frames = 3) {
        for (int i = 0; i < frames; ++i) {
            item->Drag(point);
            Step();
        }
    }
    int Count(const std::string& key) const { return store->GetInt(key); }
    engine::SpritePtr Mouth() const { return face->mouthSprite->sprite; }
    engine::SpritePtr Eyes() const { return face->eyesSprite->sprite; }
    int Alive(const std::string& name) const {
        int n = 0;
        for (const auto& o : engine.Objects())
            if (o->name == name && !o->IsRemoved()) ++n;
        return n;
    }
    // The names of the list's buttons still standing, in order.
    std::vector<std::string> ListNames() const {
        std::vector<std::string> names;
        for (engine::SceneObject* child : spawner->scrollRectTransform->Children())
            if (!child->IsRemoved()) names.push_back(child->name);
        return names;
    }
    engine::SceneObject* Listed(const std::string& name) const {
        for (engine::SceneObject* child : spawner->scrollRectTransform->Children())
            if (!child->IsRemoved() && child->name == name) return child;
        return nullptr;
    }
    // An object under `o` by name, active or not (the scene's own lookups skip inactive ones).
    static engine::SceneObject* Descendant(const engine::SceneObject& o, const std::string& name) {
        for (engine::SceneObject* child : o.Children()) {
            if (child->IsRemoved()) continue;
            if (child->name == name) return child;
            if (engine::SceneObject* found = Descendant(*child, name)) return found;
        }
        return nullptr;
    }
    const pet::ItemDefinition& Def(pet::ItemCategory category, int id) const {
        return catalogue->Items(category)[static_cast<std::size_t>(id)];
    }

    static constexpr double kStep = 0.02;
    engine::Vector3 kRest, kMouth, kShell;

    std::filesystem::path dir = testsupport::TestScratchDir("tp-home");
    std::unique_ptr<engine::SaveStore> store;
    engine::NullRenderer renderer;
    engine::Engine engine;
    engine::RuntimeSystems systems;
    const pet::CatalogueManager* catalogue = nullptr;
    pet::Stats* stats = nullptr;
    foundation::Audio* audio = nullptr;
    pet::UIController* hud = nullptr;
    home::Buy* buy = nullptr;
    home::StatsInfo* info = nullptr;
    home::RoomManager* rooms = nullptr;
    home::UISpawner* spawner = nullptr;
    pet::Turtle* face = nullptr;
    home::TurtleLook* look = nullptr;
    home::Item* item = nullptr;
};
