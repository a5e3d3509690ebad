#pragma once

#include "foundation/Audio.h"
#include "foundation/SaveKeys.h"
#include "home/ButtonItemController.h"
#include "home/Buy.h"
#include "home/ColorsManager.h"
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
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A small catalogue whose numbers are easy to follow: every food gives 10 hunger, 2 health,
// 3 happy, 1 energy and 10 experience; prices are 20 + 100 x ID.
inline pet::CatalogueManager TestCatalogue() {
    using pet::ItemCategory;
    pet::CatalogueManager c;
    auto add = [&c](ItemCategory category, int count, std::vector<float> stats, const char* effect, const char* eat) {
        const char* name = pet::ItemCategoryName(category);
        for (int id = 0; id < count; ++id) {
            pet::ItemDefinition d;
            d.ID = id;
            d.category = category;
            d.sprite = std::string("Items/") + name + "/" + std::to_string(id);
            d.statToIncrease = stats;
            d.percentageOfExperience = 10.0f;
            d.price = 20 + 100 * id;
            d.soundEffectOnUse = pet::IsCleaning(category) ? "ItemSounds/scrub" : "";
            d.eatSoundEffect = eat;
            d.particleEffectOnUse = effect;
            c.items[static_cast<std::size_t>(category)].push_back(d);
        }
    };
    add(ItemCategory::fruit, 3, {10, 2, 3, 1}, "crumbs", "ItemSounds/crunch");
    add(ItemCategory::vege, 2, {10, 2, 3, 1}, "crumbs", "ItemSounds/crunch");
    add(ItemCategory::soap, 1, {0, 1, 2, 0}, "bubbles", "");
    add(ItemCategory::sponge, 2, {0, 1, 2, 0}, "bubbles", "");
    add(ItemCategory::brush, 1, {0, 1, 2, 0}, "bubbles", "");
    add(ItemCategory::toothbrush, 1, {0, 5, 0, 0}, "foam", "");
    add(ItemCategory::lamp, 1, {0, 0, 0, 0}, "", "");
    add(ItemCategory::pils, 2, {0, 20, 0, 0}, "healing", "ItemSounds/pill");
    add(ItemCategory::potions, 1, {0, 30, 0, 5}, "healing", "");
    const char* wearSprites[] = {"Wears/hat/0", "Wears/scarf/1", "Wears/glasses/2", "Wears/teddy/3", "Wears/shield/4",
                                 "Wears/hat/5"};
    for (int id = 0; id < 6; ++id)
        c.wears.push_back({id, static_cast<pet::WearCategory>(id % 5), wearSprites[id]});
    return c;
}

// The home scene reduced to what its behaviours touch: Stats over an in-memory save, the face
// and look of the turtle with a mouth and a shell to touch, the draggable item resting at
// (3, -3), the menu with its list container, the rooms, purchases, pop-ups and the wear draw.
struct HomeFixture : ::testing::Test {
    HomeFixture() {
        engine::StaticState::ResetAll();
        engine::Resources::SetRoot(TP_ASSETS_DIR);
        engine::SaveStore::SetCurrent(store.get());
        engine::Clock::Set(*engine::DateTime::ParseIso("2024-01-01T10:00:00"));
        engine::Random::Seed(7);
        for (int i = 1; i <= 7; ++i)
            engine.RegisterScene(i, "scene" + std::to_string(i), [](engine::Engine& e) { e.CreateObject("Elsewhere"); });
        engine.RegisterScene(0, "home", [this](engine::Engine& e) { Build(e); });
    }
    ~HomeFixture() override { engine::StaticState::ResetAll(); }

    // Needs and coins the scene starts from.
    void Save(float energy = 60, float health = 60, float money = 500, int lvl = 1) {
        namespace keys = foundation::SaveKeys;
        store->SetFloat(keys::kHunger, 50);
        store->SetFloat(keys::kHealth, health);
        store->SetFloat(keys::kHappy, 50);
        store->SetFloat(keys::kEnergy, energy);
        store->SetInt(keys::kLvl, lvl);
        store->SetFloat(keys::kMoney, money);
    }

    void Build(engine::Engine& e) {
        using namespace engine;
        stats = e.CreateObject("Stats").AddComponent<pet::Stats>();
        SceneObject& audioObject = e.CreateObject("Audio");
        audioObject.AddComponent<AudioSource>();
        audio = audioObject.AddComponent<foundation::Audio>();
        audio->clickSound = std::make_shared<AudioClip>("click", "", 0.1);
        audio->buttonSpawnSound = std::make_shared<AudioClip>("buttonSpawnSound", "", 0.01);
        audio->speaker = audioObject.CreateChild("Speaker").AddComponent<AudioSource>();

        SceneObject& hudObject = e.CreateObject("UIController");
        hud = hudObject.AddComponent<pet::UIController>();
        SceneObject& panel = e.CreateObject("LvlUpPanel");
        hud->panel = &panel;
        SceneObject& display = panel.CreateChild("NewItemDisplay");
        display.AddComponent<UiRect>();
        hud->newItemImage = display.CreateChild("NewItemImage").AddComponent<Image>();
        panel.SetActive(false);

        e.CreateObject("ColorsManager").AddComponent<home::ColorsManager>()->colors = {
            {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        buy = e.CreateObject("Buy").AddComponent<home::Buy>();
        info = e.CreateObject("StatsInfo").AddComponent<home::StatsInfo>();
        for (int i = 0; i < 4; ++i) {
            SceneObject& popup = e.CreateObject("StatInfo" + std::to_string(i));
            popup.AddComponent<UiRect>();
            info->statInfo.push_back(popup.AddComponent<Image>());
            popup.SetActive(false);
        }

        rooms = e.CreateObject("RoomManager").AddComponent<home::RoomManager>();
        rooms->colors = {{1, 1, 1, 1}, {0.1f, 0, 0, 1}, {0.2f, 0, 0, 1}, {0.3f, 0, 0, 1}, {0.4f, 0, 0, 1},
                         {0.5f, 0, 0, 1}, {0.6f, 0, 0, 1}, {0.7f, 0, 0, 1}};
        auto layer = [&e](const char* name) {
            SceneObject& o = e.CreateObject(name);
            o.AddComponent<UiRect>();
            return o.AddComponent<Image>();
        };
        rooms->background = layer("Background");
        rooms->pattern = layer("Pattern");
        rooms->floor = layer("Floor");
        rooms->floorStrip = layer("FloorStrip");
        rooms->furniture = layer("Furniture");
        SceneObject& openButton = e.CreateObject("OpenButton");
        openButton.AddComponent<UiRect>();
        openButton.AddComponent<Image>();
        rooms->openButton = openButton.AddComponent<Button>();
        for (int r = 0; r < 5; ++r) rooms->openButtonSprites.push_back(Resources::LoadSprite("UI/RoomButton/" + std::to_string(r)));

        spawner = e.CreateObject("UISpawner").AddComponent<home::UISpawner>();
        spawner->objectManager = &catalogue;
        spawner->roomCategoryName = {"FoodCategory", "BathCategory", "BedCategory", "GamesCategory", "LabCategory"};
        SceneObject& menu = e.CreateObject("Panel");
        spawner->Panel = &menu;
        menu.SetActive(false);
        SceneObject& list = e.CreateObject("Content");
        list.AddComponent<UiRect>();
        spawner->scrollRectTransform = &list;
        SceneObject& back = e.CreateObject("Back");
        back.AddComponent<UiRect>();
        back.AddComponent<Image>();
        spawner->loadPreviousPanelButton = back.AddComponent<Button>();
        spawner->emptyButton = {"EmptyButton", [](SceneObject& o) {
                                    o.AddComponent<UiRect>();
                                    o.AddComponent<Image>();
                                    o.AddComponent<Button>();
                                }};
        spawner->buyItemButton = {"ItemButton", [](SceneObject& o) {
                                      o.AddComponent<UiRect>();
                                      o.AddComponent<Image>();
                                      o.AddComponent<Button>();
                                      auto* c = o.AddComponent<home::ButtonItemController>();
                                      c->buttonImage = o.CreateChild("ItemImage").AddComponent<Image>();
                                      c->amountText = o.CreateChild("Amount").AddComponent<Text>();
                                      SceneObject& price = o.CreateChild("PriceField");
                                      c->priceText = price.CreateChild("PriceText").AddComponent<Text>();
                                      c->priceField = &price;
                                      price.SetActive(false);
                                  }};
        for (int g = 0; g < 6; ++g) spawner->gamesSprite.push_back(Resources::Placeholder());
        e.CreateObject("UnlockNewItems").AddComponent<home::UnlockNewItems>();

        SceneObject& turtleObject = e.CreateObject("Turtle");
        face = turtleObject.AddComponent<pet::Turtle>();
        face->stage = initialStage;
        look = turtleObject.AddComponent<home::TurtleLook>();
        look->catalogueManager = &catalogue;
        SceneObject& mouth = turtleObject.CreateChild("MouthPart");
        mouth.AddComponent<SpriteRenderer>();
        SceneObject& eyes = turtleObject.CreateChild("EyesPart");
        eyes.AddComponent<SpriteRenderer>();
        SceneObject& mask = turtleObject.CreateChild("Mask");
        mask.SetActive(false);
        face->Mouth = &mouth;
        face->Eyes = &eyes;
        face->sleepingMask = &mask;
        auto sprite = [](const char* path) { return Resources::LoadSprite(path); };
        face->normalMouth = sprite("Turtle/Mouth/normal");
        face->closedMouthSprite = sprite("Turtle/Mouth/closed");
        face->openedMouthSprite = sprite("Turtle/Mouth/opened");
        face->washingTeethsSprite = sprite("Turtle/Mouth/washingTeeth");
        face->eatingSprite = sprite("Turtle/Mouth/eating");
        face->sadMouth = sprite("Turtle/Mouth/sad");
        face->tiredMouth = sprite("Turtle/Mouth/tired");
        face->illMouth = sprite("Turtle/Mouth/ill");
        face->normalEyes = sprite("Turtle/Eyes/normal");
        face->sleepingEyes = sprite("Turtle/Eyes/sleeping");
        face->openEyes = sprite("Turtle/Eyes/open");
        face->sadEyes = sprite("Turtle/Eyes/sad");
        face->tiredEyes = sprite("Turtle/Eyes/tired");
        face->illEyes = sprite("Turtle/Eyes/ill");
        for (const char* part : {"head", "shell", "hat", "scarf"}) {
            SceneObject& p = turtleObject.CreateChild(part);
            p.AddComponent<SpriteRenderer>(sprite("Turtle/head"))->color = {0.5f, 0.5f, 0.5f, 1};
            look->parts.push_back(&p);
        }
        for (int s = 0; s < 3; ++s) {
            SceneObject& stain = turtleObject.CreateChild("Stain" + std::to_string(s));
            auto* r = stain.AddComponent<SpriteRenderer>();
            r->color.a = 0.0f;
            look->stains.push_back(r);
        }
        // Touch areas away from the item's resting spot.
        SceneObject& mouthBody = e.CreateObject("MouthBody");
        mouthBody.tag = "Mouth";
        mouthBody.transform.SetPosition({0, 1, 0});
        mouthBody.AddComponent<CircleCollider>(0.3f)->SetTrigger(true);
        SceneObject& shellBody = e.CreateObject("ShellBody");
        shellBody.tag = "Shell";
        shellBody.transform.SetPosition({0, -1, 0});
        shellBody.AddComponent<BoxCollider>(Vector2{2.0f, 1.0f})->SetTrigger(true);

        SceneObject& itemObject = e.CreateObject("Item");
        itemObject.transform.SetPosition(kRest);
        itemObject.AddComponent<SpriteRenderer>();
        auto* body = itemObject.AddComponent<Body>();
        body->SetType(BodyType::Kinematic);
        body->SetGravityScale(0);
        itemObject.AddComponent<BoxCollider>(Vector2{0.5f, 0.5f})->SetEnabled(false);
        item = itemObject.AddComponent<home::Item>();
        for (const char* effect : {"crumbs", "bubbles", "foam", "healing"})
            item->effects[effect] = {"Effect", [](SceneObject& o) { o.GetEngine().Destroy(&o, 0.5f); }};
        rooms->item = &itemObject;
        if (extra) extra(e);
    }

    void Start() {
        engine.LoadScene(0);
        engine.Frame(0.0);
        engine.Frame(kStep);
    }
    // One frame of one physics step.
    void Step(int frames = 1) { engine.RunFrames(frames, kStep); }
    void RunSeconds(double seconds) { Step(static_cast<int>(seconds / kStep + 0.5)); }

    // Puts a held item into the room's draggable item, as a fridge button does.
    void Hold(pet::ItemCategory category, int id, int count = 1) {
        const auto& def = catalogue.Items(category)[static_cast<std::size_t>(id)];
        store->SetInt(foundation::SaveKeys::ItemCount(pet::ItemCategoryName(category), id), count);
        engine::SceneObject& o = engine.CreateObject("Pick");
        auto* button = o.AddComponent<home::ButtonItemController>();
        button->buttonImage = o.AddComponent<engine::Image>(engine::Resources::LoadSprite(def.sprite));
        button->itemDefinition = def;
        button->PickItem();
        engine.Destroy(&o);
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

    static constexpr double kStep = 0.02;
    inline static const engine::Vector3 kRest{3, -3, 0};
    inline static const engine::Vector3 kMouth{0, 1, 0};
    inline static const engine::Vector3 kShell{0, -1, 0};

    pet::Turtle::Stage initialStage = pet::Turtle::Stage::Normal;
    std::function<void(engine::Engine&)> extra;
    pet::CatalogueManager catalogue = TestCatalogue();
    std::unique_ptr<engine::SaveStore> store = engine::SaveStore::InMemory();
    engine::Engine engine;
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
