#include "home/HomeScene.h"

#include "foundation/Audio.h"
#include "foundation/Settings.h"
#include "foundation/TestMode.h"
#include "pet/CatalogueManager.h"
#include "pet/Stats.h"
#include "pet/Timer.h"
#include "pet/UIController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"

#include <string>
#include <utility>

using namespace engine;

namespace {

constexpr Color kPanelColor{0.10f, 0.16f, 0.22f, 0.85f};
constexpr Color kBarBack{0.12f, 0.12f, 0.14f, 0.6f};
constexpr Color kWhite = Color::White();

// A need bar: an icon, a dark track and the coloured fill that UIController drives.
Image* MakeNeedBar(SceneObject& parent, const std::string& name, float x, const char* icon, Color fill) {
    SceneObject& cell = ui::MakeRect(parent, name, {x, 0}, {250, 90});
    ui::MakeImage(cell, "Icon", {-85, 0}, {72, 72}, Resources::LoadSpriteOrPlaceholder(icon));
    ui::MakeImage(cell, "Track", {35, 0}, {160, 34}, nullptr, kBarBack);
    SceneObject& bar = ui::MakeImage(cell, "Fill", {35, 0}, {160, 34}, nullptr, fill);
    auto* image = bar.GetComponent<Image>();
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    return image;
}

Text* TextOf(SceneObject& o) { return o.GetComponent<Text>(); }

HomeContentBuilder& ContentBuilder() {
    static HomeContentBuilder builder;
    return builder;
}

SceneObject& BuildHud(Engine& engine, pet::Stats& stats, pet::UIController& hud) {
    SceneObject& canvas = ui::MakeCanvas(engine, "Canvas");

    SceneObject& needs = ui::MakeRect(canvas, "Needs", {0, 860}, {1040, 100});
    hud.hungerImage = MakeNeedBar(needs, "Hunger", -390, "Items/fruit/0", {0.95f, 0.55f, 0.20f, 1});
    hud.healthImage = MakeNeedBar(needs, "Health", -130, "Items/pils/2", {0.90f, 0.25f, 0.30f, 1});
    hud.happyImage = MakeNeedBar(needs, "Happy", 130, "Items/candy/0", {0.95f, 0.80f, 0.20f, 1});
    hud.energyImage = MakeNeedBar(needs, "Energy", 390, "Items/lamp/1", {0.35f, 0.65f, 0.95f, 1});

    // The level badge doubles as the button that opens the level details.
    SceneObject& lvlButton = ui::MakeButton(canvas, "LvlButton", {-430, 710}, {150, 150}, "", nullptr,
                                            {0.30f, 0.70f, 0.40f, 1});
    lvlButton.FindChild("Text")->SetActive(false);
    SceneObject& lvlText = ui::MakeText(lvlButton, "TurtleLvl", {0, 0}, {150, 150}, "1", 72, kWhite);
    hud.turtleLvl = TextOf(lvlText);

    SceneObject& coins = ui::MakeImage(canvas, "Coins", {330, 710}, {380, 110}, nullptr, kPanelColor);
    ui::MakeImage(coins, "CoinIcon", {-140, 0}, {80, 80}, nullptr, {1.0f, 0.80f, 0.15f, 1});
    SceneObject& money = ui::MakeText(coins, "MoneyText", {50, 0}, {280, 100}, "0", 60, kWhite);
    TextOf(money)->alignment = TextAlign::Left;
    stats.moneyText = TextOf(money);

    // What the home scene's rewarded ad would pay now.
    SceneObject& ad = ui::MakeImage(canvas, "AdReward", {330, 590}, {380, 80}, nullptr, kPanelColor);
    ui::MakeText(ad, "Label", {-100, 0}, {180, 80}, "Ad:", 40, kWhite);
    SceneObject& adCoins = ui::MakeText(ad, "CoinsForAdd", {80, 0}, {200, 80}, "250", 44, kWhite);
    stats.coinsForAdd = TextOf(adCoins);

    // Level details, opened by the badge.
    SceneObject& lvlPanel = ui::MakeImage(canvas, "LvlPanel", {0, 300}, {800, 420}, nullptr, kPanelColor);
    ui::MakeText(lvlPanel, "Title", {0, 140}, {700, 80}, "Level", 56, kWhite);
    SceneObject& panelLvl = ui::MakeText(lvlPanel, "PanelLvl", {0, 40}, {700, 110}, "1", 96, kWhite);
    stats.panelLvl = TextOf(panelLvl);
    ui::MakeImage(lvlPanel, "ExperienceTrack", {0, -70}, {640, 44}, nullptr, kBarBack);
    SceneObject& fill = ui::MakeImage(lvlPanel, "ExperienceFill", {0, -70}, {640, 44}, nullptr,
                                      {0.55f, 0.85f, 0.35f, 1});
    auto* fillImage = fill.GetComponent<Image>();
    fillImage->type = Image::Type::Filled;
    stats.fillLvlImage = fillImage;
    SceneObject& close = ui::MakeButton(lvlPanel, "Close", {0, -160}, {240, 70}, "OK");
    Ref<SceneObject> lvlPanelRef = &lvlPanel;
    close.GetComponent<Button>()->AddSceneListener([lvlPanelRef] {
        if (SceneObject* p = lvlPanelRef.Get()) p->SetActive(false);
    });
    lvlPanel.SetActive(false);

    Ref<pet::Stats> statsRef = &stats;
    lvlButton.GetComponent<Button>()->AddSceneListener([statsRef, lvlPanelRef] {
        if (SceneObject* p = lvlPanelRef.Get()) p->SetActive(true);
        if (pet::Stats* s = statsRef.Get()) s->OpenPercentagePanel();
    });

    // The level-up panel: shown by the wear unlock with the wearable just won.
    SceneObject& lvlUp = ui::MakeImage(canvas, "LvlUpPanel", {0, 0}, {820, 700}, nullptr, kPanelColor);
    ui::MakeText(lvlUp, "Title", {0, 260}, {760, 90}, "Level up!", 64, kWhite);
    SceneObject& newItem = ui::MakeImage(lvlUp, "NewItemImage", {0, 40}, {260, 260});
    hud.newItemImage = newItem.GetComponent<Image>();
    SceneObject& bonus = ui::MakeText(lvlUp, "BonusMoney", {0, -170}, {600, 90}, "0", 60, kWhite);
    hud.bonusMoney = TextOf(bonus);
    SceneObject& ok = ui::MakeButton(lvlUp, "Ok", {0, -280}, {240, 70}, "OK");
    Ref<SceneObject> lvlUpRef = &lvlUp;
    ok.GetComponent<Button>()->AddSceneListener([lvlUpRef] {
        if (SceneObject* p = lvlUpRef.Get()) p->SetActive(false);
    });
    lvlUp.SetActive(false);
    hud.panel = &lvlUp;

    SceneObject& mute = ui::MakeButton(canvas, "MuteButton", {-430, 560}, {110, 110}, "M");
    auto* settings = canvas.AddComponent<foundation::Settings>();
    Ref<foundation::Settings> settingsRef = settings;
    mute.GetComponent<Button>()->AddSceneListener([settingsRef] {
        if (foundation::Settings* s = settingsRef.Get()) s->ToggleMute();
    });
    return canvas;
}

}  // namespace

void BuildHomeScene(Engine& engine) {
    // A broken catalogue would surface as empty shops and missing pictures much later; refuse
    // to start instead, with the record that is at fault in the log.
    if (!pet::CatalogueManager::Shared() && !pet::CatalogueManager::LoadShared(Resources::Root())) {
        engine.Quit();
        return;
    }

    SceneObject& camera = engine.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform.SetPosition({0, 0, -10});
    camera.AddComponent<Camera>()->backgroundColor = {0.93f, 0.87f, 0.74f, 1};

    engine.CreateObject("Timer").AddComponent<pet::Timer>();

    SceneObject& statsObject = engine.CreateObject("Stats");
    auto* stats = statsObject.AddComponent<pet::Stats>();
    stats->lvlUpParticle = {"LvlUpParticle", [](SceneObject& o) {
        o.transform.SetPosition({0, 1.5f, 0});
        auto* burst = o.AddComponent<ParticleBurst>();
        burst->sprite = Resources::LoadSprite("Items/lamp/2");
        burst->count = 16;
        burst->size = 0.35f;
        burst->playOnStart = true;
        o.GetEngine().Destroy(&o, 1.5f);  // the stars are gone by then
    }};
    statsObject.AddComponent<foundation::TestMode>()->isEnabled = false;

    SceneObject& uiObject = engine.CreateObject("UIController");
    auto* hud = uiObject.AddComponent<pet::UIController>();

    SceneObject& audioObject = engine.CreateObject("Audio");
    audioObject.AddComponent<AudioSource>();
    auto* audio = audioObject.AddComponent<foundation::Audio>();
    audio->clickSound = AudioClip::Load("Sounds/click");
    audio->buttonSpawnSound = AudioClip::Load("Sounds/buttonSpawnSound");
    audio->speaker = audioObject.CreateChild("Speaker").AddComponent<AudioSource>();

    SceneObject& canvas = BuildHud(engine, *stats, *hud);
    if (ContentBuilder()) ContentBuilder()(engine, HomeFirstScreen{&canvas, stats, hud, audio});
}

void SetHomeContentBuilder(HomeContentBuilder builder) { ContentBuilder() = std::move(builder); }
