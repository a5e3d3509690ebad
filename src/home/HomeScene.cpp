#include "home/HomeScene.h"

#include "foundation/AdButton.h"
#include "foundation/Audio.h"
#include "foundation/SaveKeys.h"
#include "foundation/SceneAds.h"
#include "foundation/Settings.h"
#include "foundation/TestMode.h"
#include "home/AwayContent.h"
#include "home/ButtonItemController.h"
#include "home/FirstVisitGuide.h"
#include "home/NeedForecastView.h"
#include "home/PanelBackKey.h"
#include "home/SettingsPanel.h"
#include "pet/CatalogueManager.h"
#include "pet/Stats.h"
#include "pet/Timer.h"
#include "pet/UIController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"

#include <functional>
#include <string>
#include <utility>

using namespace engine;

namespace {

constexpr Color kWhite = Color::White();
constexpr Color kInk{0.36f, 0.23f, 0.18f, 1};  // the art's dark brown, for text on cream

SpritePtr Art(const char* path) { return Resources::LoadSpriteOrPlaceholder(path); }

// A need bar: its icon, the frame with its dark well, and the tinted fill that UIController drives.
Image* MakeNeedBar(SceneObject& parent, const std::string& name, Vector2 at, const char* icon, Color fill) {
    SceneObject& cell = ui::MakeRect(parent, name, at, {500, 96});
    ui::MakeImage(cell, "Icon", {-200, 0}, {96, 96}, Art(icon));
    ui::MakeImage(cell, "Frame", {50, 0}, {300, 56}, Art("UI/barFrame"));
    SceneObject& bar = ui::MakeImage(cell, "Fill", {50, 0}, {284, 40}, Art("UI/barFill"), fill);
    auto* image = bar.GetComponent<Image>();
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    return image;
}

Text* TextOf(SceneObject& o) { return o.GetComponent<Text>(); }

void OnClick(SceneObject& button, std::function<void()> action) {
    button.GetComponent<Button>()->AddSceneListener(std::move(action));
}

HomeContentBuilder& ContentBuilder() {
    static HomeContentBuilder builder;
    return builder;
}

// The level details, opened by the level badge: the level and the experience towards the next,
// and under them the forecast of the needs.
SceneObject& BuildLevelPanel(SceneObject& canvas, pet::Stats& stats, home::PanelBackKey& back) {
    SceneObject& panel = ui::MakeImage(canvas, "LvlPanel", {0, -20}, {860, 1180}, Art("UI/panelTall"));
    ui::Localize(ui::MakeText(panel, "Title", {0, 530}, {600, 90}, "", 56, kInk), "home.levelpanel.title");
    SceneObject& lvl = ui::MakeText(panel, "PanelLvl", {0, 335}, {700, 150}, "1", 120, kInk);
    stats.panelLvl = TextOf(lvl);
    ui::MakeImage(panel, "ExperienceFrame", {0, 180}, {640, 60}, Art("UI/barFrame"));
    SceneObject& fill = ui::MakeImage(panel, "ExperienceFill", {0, 180}, {610, 42}, Art("UI/barFill"),
                                      {0.55f, 0.80f, 0.30f, 1});
    auto* fillImage = fill.GetComponent<Image>();
    fillImage->type = Image::Type::Filled;
    stats.fillLvlImage = fillImage;
    stats.experienceText = TextOf(ui::MakeText(panel, "ExperienceText", {0, 105}, {760, 60}, "", 44, kInk));
    stats.nextLevelText = TextOf(ui::MakeText(panel, "NextLevelText", {0, 30}, {640, 60}, "", 40, kInk));
    home::BuildForecast(panel, -70);
    SceneObject& close = ui::MakeButton(panel, "Close", {350, 520}, {120, 120}, "", Art("UI/close"));
    close.FindChild("Text")->SetActive(false);
    Ref<SceneObject> self = &panel;
    auto hide = [self] {
        if (SceneObject* p = self.Get()) p->SetActive(false);
    };
    OnClick(close, hide);
    back.Add(panel, hide);
    panel.SetActive(false);
    return panel;
}

// Shown by the level-up's wear unlock, with the wearable just won and the coins paid.
SceneObject& BuildLevelUpPanel(SceneObject& canvas, pet::UIController& hud, home::PanelBackKey& back) {
    SceneObject& panel = ui::MakeImage(canvas, "LvlUpPanel", {0, 0}, {860, 760}, Art("UI/levelUpPanel"));
    // Under the band and its star: across the star the title could not be read.
    ui::Localize(ui::MakeText(panel, "Title", {0, 92}, {760, 80}, "", 64, kInk), "home.levelup.title");
    SceneObject& newItem = ui::MakeImage(panel, "NewItemImage", {0, -25}, {190, 190});
    newItem.GetComponent<Image>()->preserveAspect = true;
    hud.newItemImage = newItem.GetComponent<Image>();
    ui::MakeImage(panel, "Coin", {-70, -165}, {80, 80}, Art("UI/coin"));
    SceneObject& bonus = ui::MakeText(panel, "BonusMoney", {60, -165}, {200, 90}, "0", 60, kInk);
    TextOf(bonus)->alignment = TextAlign::Left;
    hud.bonusMoney = TextOf(bonus);
    SceneObject& ok = ui::Localize(ui::MakeButton(panel, "Ok", {0, -290}, {360, 118}, "", Art("UI/buttonGreen")), "common.ok");
    TextOf(*ok.FindChild("Text"))->color = kWhite;
    Ref<SceneObject> self = &panel;
    auto hide = [self] {
        if (SceneObject* p = self.Get()) p->SetActive(false);
    };
    OnClick(ok, hide);
    back.Add(panel, hide);
    panel.SetActive(false);
    return panel;
}

// "Sign out?" over the settings and the account button alike, each of which asks it. Made after
// the settings, so it is drawn over them and the back key closes it first.
void BuildSignOutConfirm(SceneObject& canvas, home::SettingsPanel& settings, home::PanelBackKey& back) {
    Ref<home::SettingsPanel> settingsRef = &settings;
    SceneObject& shade = ui::MakeImage(canvas, "SignOutShade", {0, 0}, {1080, 1920}, nullptr, {0, 0, 0, 0.5f});
    shade.AddComponent<Button>();
    SceneObject& dialog = ui::MakeImage(shade, "SignOutConfirm", {0, 0}, {760, 480}, Art("UI/dialog"));
    ui::Localize(ui::MakeText(dialog, "SignOutQuestion", {0, 192}, {680, 80}, "", 54, kWhite), "settings.signOut.ask");
    auto answer = [&](const char* name, float x, const char* sprite, void (home::SettingsPanel::*act)()) {
        SceneObject& b = ui::MakeButton(dialog, name, {x, -40}, {160, 160}, "", Art(sprite));
        b.FindChild("Text")->SetActive(false);
        OnClick(b, [settingsRef, act] {
            if (foundation::Audio* audio = foundation::Audio::Instance()) audio->PlaySound(audio->clickSound);
            if (home::SettingsPanel* s = settingsRef.Get()) (s->*act)();
        });
    };
    answer("SignOutYes", -150, "UI/yes", &home::SettingsPanel::SignOut);
    answer("SignOutNo", 150, "UI/no", &home::SettingsPanel::CancelSignOut);
    back.Add(shade, [settingsRef] {
        if (home::SettingsPanel* s = settingsRef.Get()) s->CancelSignOut();
    });
    settings.signOutConfirm = &shade;
    shade.SetActive(false);
}

// The pet's file: what export and import do and where the file is, the two buttons, and what
// the last press did. Made after the settings, so it is drawn over them and the back key closes it first.
void BuildSaveFilePanel(SceneObject& canvas, home::SettingsPanel& settings, home::PanelBackKey& back) {
    Ref<home::SettingsPanel> settingsRef = &settings;
    SceneObject& shade = ui::MakeImage(canvas, "SaveFileShade", {0, 0}, {1080, 1920}, nullptr, {0, 0, 0, 0.5f});
    shade.AddComponent<Button>();
    SceneObject& panel = ui::MakeImage(shade, "SaveFilePanel", {0, 0}, {900, 1000}, Art("UI/panelTall"));
    ui::Localize(ui::MakeText(panel, "SaveFileTitle", {0, 432}, {560, 90}, "", 56, kInk), "settings.saveFile");
    SceneObject& message = ui::MakeText(panel, "SaveFileMessage", {0, 120}, {780, 380}, "", 36, kInk);
    settings.saveFileMessage = TextOf(message);
    auto act = [&](const char* name, float x, const char* sprite, const char* key, void (home::SettingsPanel::*press)()) {
        SceneObject& b = ui::Localize(ui::MakeButton(panel, name, {x, -260}, {360, 130}, "", Art(sprite)), key);
        TextOf(*b.FindChild("Text"))->color = kWhite;
        OnClick(b, [settingsRef, press] {
            if (foundation::Audio* audio = foundation::Audio::Instance()) audio->PlaySound(audio->clickSound);
            if (home::SettingsPanel* s = settingsRef.Get()) (s->*press)();
        });
    };
    act("ExportButton", -195, "UI/buttonGreen", "settings.export", &home::SettingsPanel::ExportSave);
    act("ImportButton", 195, "UI/buttonOrange", "settings.import", &home::SettingsPanel::ImportSave);
    SceneObject& close = ui::MakeButton(panel, "SaveFileClose", {370, 432}, {120, 120}, "", Art("UI/close"));
    close.FindChild("Text")->SetActive(false);
    auto hide = [settingsRef] {
        if (home::SettingsPanel* s = settingsRef.Get()) s->CloseSaveFile();
    };
    OnClick(close, hide);
    back.Add(shade, hide);
    settings.saveFilePanel = &shade;
    shade.SetActive(false);
}

// The first visit's guide: a card above everything at home, a hand that points, and Skip. A tap
// anywhere on the shade goes on. Canvas points for the hand are its centre, a little under the tip.
void BuildGuide(Engine& engine, home::PanelBackKey& back, bool newPet) {
    SceneObject& canvas = ui::MakeCanvas(engine, "GuideCanvas", 20);
    auto* guide = canvas.AddComponent<home::FirstVisitGuide>();
    guide->newPet = newPet;
    Ref<home::FirstVisitGuide> guideRef = guide;
    SceneObject& shade = ui::MakeImage(canvas, "GuideShade", {0, 0}, {1080, 1920}, nullptr, {0, 0, 0, 0.35f});
    shade.AddComponent<Button>();
    OnClick(shade, [guideRef] {
        if (home::FirstVisitGuide* g = guideRef.Get()) g->Next();
    });
    SceneObject& card = ui::MakeImage(shade, "GuideCard", {0, 250}, {900, 400}, Art("UI/dialog"));
    card.GetComponent<Image>()->raycastTarget = false;
    SceneObject& text = ui::MakeText(card, "GuideText", {0, 30}, {800, 190}, "", 44, kInk);
    guide->text = TextOf(text);
    SceneObject& counter = ui::MakeText(card, "GuideStep", {-330, -125}, {140, 60}, "", 36, kInk);
    guide->counter = TextOf(counter);
    ui::Localize(ui::MakeText(card, "GuideTap", {-40, -125}, {400, 60}, "", 34, kInk), "guide.tap");
    SceneObject& skip = ui::MakeButton(card, "GuideSkip", {300, -125}, {240, 120}, "", Art("UI/buttonOrange"));
    ui::Localize(skip, "guide.skip");
    TextOf(*skip.FindChild("Text"))->color = kWhite;
    OnClick(skip, [guideRef] {
        if (home::FirstVisitGuide* g = guideRef.Get()) g->Skip();
    });
    SceneObject& hand = ui::MakeImage(shade, "GuideHand", {0, 0}, {120, 150}, Art("UI/guideHand"));
    hand.GetComponent<Image>()->raycastTarget = false;
    SceneObject& apple = ui::MakeImage(hand, "GuideApple", {-10, 75}, {110, 110}, Art("Items/fruit/0"));
    apple.GetComponent<Image>()->raycastTarget = false;
    guide->hand = hand.GetComponent<UiRect>();
    guide->carried = &apple;
    guide->steps = {
        {"guide.feed", {340, -610}, {0, -280}, true},    // from the item's place to the mouth
        {"guide.shop", {0, -620}, {0, -720}, false},     // the menu button
        {"guide.bars", {-220, 700}, {-220, 780}, false},  // the need bars
        {"guide.games", {330, -650}, {440, -760}, false},  // the arrow towards the games room
    };
    guide->panel = &shade;
    back.Add(shade, [guideRef] {
        if (home::FirstVisitGuide* g = guideRef.Get()) g->Skip();
    });
    shade.SetActive(false);
}

// The gear and its panel. The panel has a canvas of its own, above the room and its menus.
void BuildSettingsPanel(Engine& engine, SceneObject& hud, home::SettingsPanel& settings, home::PanelBackKey& back) {
    Ref<home::SettingsPanel> settingsRef = &settings;
    auto click = [] {
        if (foundation::Audio* audio = foundation::Audio::Instance()) audio->PlaySound(audio->clickSound);
    };
    SceneObject& gear = ui::MakeButton(hud, "SettingsButton", {-430, 310}, {140, 140}, "", Art("UI/gear"));
    gear.FindChild("Text")->SetActive(false);
    OnClick(gear, [settingsRef, click] {
        click();
        if (home::SettingsPanel* s = settingsRef.Get()) s->Open();
    });

    SceneObject& canvas = ui::MakeCanvas(engine, "SettingsCanvas", 10);
    // The shade takes every press around the panel, so none reaches the turtle or the room.
    SceneObject& shade = ui::MakeImage(canvas, "SettingsShade", {0, 0}, {1080, 1920}, nullptr, {0, 0, 0, 0.5f});
    shade.AddComponent<Button>();
    SceneObject& panel = ui::MakeImage(shade, "SettingsPanel", {0, 0}, {900, 1400}, Art("UI/panelTall"));
    ui::Localize(ui::MakeText(panel, "SettingsTitle", {0, 600}, {560, 90}, "", 56, kInk), "settings.title");
    // A switch, clicked after it flips: turning the sound on is heard, the music leaves the click alone.
    auto toggle = [&](const char* name, float y, const std::string& key, void (home::SettingsPanel::*flip)()) {
        SceneObject& b = ui::MakeButton(panel, name, {0, y}, {700, 130}, "", Art("UI/buttonGreen"));
        ui::Localize(b, key);
        Text* label = TextOf(*b.FindChild("Text"));
        label->color = kWhite;
        label->fontSize = 46;
        OnClick(b, [settingsRef, click, flip] {
            if (home::SettingsPanel* s = settingsRef.Get()) (s->*flip)();
            click();
        });
        return label;
    };
    settings.soundLabel = toggle("SoundToggle", 470, home::SettingsPanel::SoundKey(), &home::SettingsPanel::ToggleSound);
    settings.musicLabel = toggle("MusicToggle", 325, home::SettingsPanel::MusicKey(), &home::SettingsPanel::ToggleMusic);

    settings.chosenSprite = Art("UI/buttonGreen");
    settings.otherSprite = Art("UI/buttonBlue");
    ui::Localize(ui::MakeText(panel, "LanguageTitle", {0, 200}, {700, 70}, "", 44, kInk), "settings.language");
    // A row of choices: each button applies its value at once, and the panel marks the chosen one.
    struct Choice {
        const char* value;
        const char* name;
        const char* key;  // none: the panel writes the label
    };
    auto row = [&](std::vector<home::SettingsPanel::Choice>& into, float y, float width,
                   void (home::SettingsPanel::*choose)(const std::string&), std::initializer_list<Choice> choices) {
        const float step = width + 15;
        float x = -step * static_cast<float>(choices.size() - 1) / 2;
        for (const Choice& c : choices) {
            SceneObject& b = ui::MakeButton(panel, c.name, {x, y}, {width, 130}, "", settings.otherSprite);
            Text* label = TextOf(*b.FindChild("Text"));
            label->color = kWhite;
            label->fontSize = 38;
            if (c.key) label->SetKey(c.key);
            into.push_back({c.value, b.GetComponent<Image>()});
            OnClick(b, [settingsRef, click, choose, v = std::string(c.value)] {
                click();
                if (home::SettingsPanel* s = settingsRef.Get()) (s->*choose)(v);
            });
            x += step;
        }
    };
    row(settings.languages, 85, 260, &home::SettingsPanel::ChooseLanguage,
        {{"system", "LanguageSystem", nullptr},
         {"en", "LanguageEn", "settings.language.en"},
         {"pl", "LanguagePl", "settings.language.pl"}});
    settings.systemLabel = TextOf(*panel.FindChild("LanguageSystem")->FindChild("Text"));

    ui::Localize(ui::MakeText(panel, "TextSizeTitle", {0, -40}, {700, 70}, "", 44, kInk), "settings.textSize");
    row(settings.textSizes, -155, 330, &home::SettingsPanel::ChooseTextSize,
        {{"normal", "TextSizeNormal", "settings.textSize.normal"}, {"large", "TextSizeLarge", "settings.textSize.large"}});

    home::BuildQuietHours(engine, panel, -290, back);

    SceneObject& saveFile = ui::MakeButton(panel, "SaveFileButton", {-195, -420}, {380, 130}, "", Art("UI/buttonBlue"));
    ui::Localize(saveFile, "settings.saveFile");
    TextOf(*saveFile.FindChild("Text"))->color = kWhite;
    TextOf(*saveFile.FindChild("Text"))->fontSize = 40;
    OnClick(saveFile, [settingsRef, click] {
        click();
        if (home::SettingsPanel* s = settingsRef.Get()) s->OpenSaveFile();
    });
    SceneObject& signOut = ui::MakeButton(panel, "SignOutButton", {195, -420}, {380, 130}, "", Art("UI/buttonOrange"));
    ui::Localize(signOut, "settings.signOut");
    TextOf(*signOut.FindChild("Text"))->color = kWhite;
    OnClick(signOut, [settingsRef, click] {
        click();
        if (home::SettingsPanel* s = settingsRef.Get()) s->AskSignOut();
    });
    settings.signOutButton = &signOut;
    signOut.SetActive(false);

    // The promise the ads keep, where a player looks for how the game behaves.
    ui::Localize(ui::MakeText(panel, "AdPolicy", {0, -525}, {800, 62}, "", 25, kInk), "ads.policy");

    // The first visit's guide, again on request: a "?" across the title from the close control.
    SceneObject& guide = ui::MakeButton(panel, "ShowGuideButton", {-370, 590}, {120, 120}, "?", Art("UI/buttonBlue"));
    TextOf(*guide.FindChild("Text"))->color = kWhite;
    TextOf(*guide.FindChild("Text"))->fontSize = 64;
    OnClick(guide, [settingsRef, click] {
        click();
        if (home::SettingsPanel* s = settingsRef.Get()) s->Close();
        if (Engine* e = Engine::CurrentOrNull())
            if (auto* g = e->FindObjectOfType<home::FirstVisitGuide>()) g->Begin();
    });

    ui::Localize(ui::MakeText(panel, "VersionText", {0, -612}, {700, 70}, "", 40, kInk), "settings.version", {TP_VERSION});
    SceneObject& close = ui::MakeButton(panel, "SettingsClose", {370, 590}, {120, 120}, "", Art("UI/close"));
    close.FindChild("Text")->SetActive(false);
    OnClick(close, [settingsRef, click] {
        click();
        if (home::SettingsPanel* s = settingsRef.Get()) s->Close();
    });
    back.Add(shade, [settingsRef] {
        if (home::SettingsPanel* s = settingsRef.Get()) s->Close();
    });
    settings.panel = &shade;
    shade.SetActive(false);
    BuildSignOutConfirm(canvas, settings, back);
    BuildSaveFilePanel(canvas, settings, back);
}

SceneObject& BuildHud(Engine& engine, pet::Stats& stats, pet::UIController& hud, AudioSource& tune,
                      home::PanelBackKey& back) {
    SceneObject& canvas = ui::MakeCanvas(engine, "Canvas");

    SceneObject& needs = ui::MakeImage(canvas, "Needs", {0, 830}, {1080, 260}, Art("UI/hudBar"));
    hud.hungerImage = MakeNeedBar(needs, "Hunger", {-270, 50}, "UI/Needs/hunger", {0.96f, 0.60f, 0.22f, 1});
    hud.healthImage = MakeNeedBar(needs, "Health", {270, 50}, "UI/Needs/health", {0.90f, 0.30f, 0.32f, 1});
    hud.happyImage = MakeNeedBar(needs, "Happy", {-270, -60}, "UI/Needs/happy", {0.98f, 0.80f, 0.22f, 1});
    hud.energyImage = MakeNeedBar(needs, "Energy", {270, -60}, "UI/Needs/energy", {0.36f, 0.66f, 0.96f, 1});

    // The level badge doubles as the button that opens the level details.
    SceneObject& lvlButton = ui::MakeButton(canvas, "LvlButton", {-430, 610}, {150, 150}, "", Art("UI/levelBadge"));
    lvlButton.FindChild("Text")->SetActive(false);
    SceneObject& lvlText = ui::MakeText(lvlButton, "TurtleLvl", {0, -4}, {110, 110}, "1", 56, kInk);
    hud.turtleLvl = TextOf(lvlText);

    SceneObject& coins = ui::MakeImage(canvas, "Coins", {360, 610}, {300, 90}, Art("UI/moneyBar"));
    ui::MakeImage(coins, "CoinIcon", {-105, 0}, {76, 76}, Art("UI/coin"));
    SceneObject& money = ui::MakeText(coins, "MoneyText", {40, 0}, {200, 80}, "0", 52, kInk);
    TextOf(money)->alignment = TextAlign::Left;
    stats.moneyText = TextOf(money);

    // What the home scene's rewarded ad pays now; pressing it shows the ad.
    SceneObject& ad = ui::MakeImage(canvas, "AdReward", {360, 500}, {300, 90}, Art("UI/moneyBar"));
    ad.AddComponent<Button>()->AddSceneListener([] {
        if (foundation::SceneAds* ads = foundation::SceneAds::Instance()) ads->ShowRewardedAdd();
    });
    auto* adButton = ad.AddComponent<foundation::AdButton>();
    adButton->offer = foundation::AdOffer::Coins;
    // How many coin ads are left today, under the offer.
    adButton->left = TextOf(ui::MakeText(canvas, "AdsLeft", {390, 432}, {240, 40}, "", 28, kInk));
    ui::MakeImage(ad, "AdIcon", {-105, 0}, {80, 80}, Art("UI/adPlay"));
    SceneObject& adCoins = ui::MakeText(ad, "CoinsForAdd", {40, 0}, {200, 80}, "250", 48, kInk);
    TextOf(adCoins)->alignment = TextAlign::Left;
    stats.coinsForAdd = TextOf(adCoins);

    // The level panels open over everything else at home but the settings, the account button too.
    SceneObject& panels = ui::MakeCanvas(engine, "LevelCanvas", 3);
    SceneObject& lvlPanel = BuildLevelPanel(panels, stats, back);
    Ref<pet::Stats> statsRef = &stats;
    Ref<SceneObject> lvlPanelRef = &lvlPanel;
    OnClick(lvlButton, [statsRef, lvlPanelRef] {
        SceneObject* p = lvlPanelRef.Get();
        if (p) p->SetActive(true);
        if (pet::Stats* s = statsRef.Get()) s->OpenPercentagePanel();
        if (auto* forecast = p ? p->GetComponent<home::NeedForecastView>() : nullptr) forecast->Show();
    });
    hud.panel = &BuildLevelUpPanel(panels, hud, back);

    // The mute outlives the scene, so a home scene loaded while muted must show it muted.
    SceneObject& mute = ui::MakeButton(canvas, "MuteButton", {-430, 460}, {140, 140}, "",
                                       Art(AudioSystem::Paused() ? "UI/soundOff" : "UI/soundOn"));
    mute.FindChild("Text")->SetActive(false);
    canvas.AddComponent<foundation::Settings>()->music = &tune;
    auto* settings = canvas.AddComponent<home::SettingsPanel>();
    settings->muteIcon = mute.GetComponent<Image>();
    Ref<home::SettingsPanel> settingsRef = settings;
    OnClick(mute, [settingsRef] {
        if (home::SettingsPanel* s = settingsRef.Get()) s->ToggleSound();
    });
    BuildSettingsPanel(engine, canvas, *settings, back);
    return canvas;
}

// The home scene's rewards pay coins, or two of the care item an item button offered.
void AddHomeAds(Engine& engine) {
    foundation::SceneAds* ads = foundation::SceneAds::AddTo(engine.CreateObject("AdMobManager"));
    if (!ads) return;
    ads->main = true;
    ads->MainScene = true;
    // Whichever list is open keeps showing it; only the paid item's buttons change their count.
    ads->itemRewarded = [] {
        if (Engine* e = Engine::CurrentOrNull())
            for (home::ButtonItemController* b : e->FindObjectsOfType<home::ButtonItemController>()) b->Refresh();
    };
}

}  // namespace

void BuildHomeScene(Engine& engine) {
    // A broken catalogue would surface as empty shops and missing pictures much later; refuse
    // to start instead, with the record that is at fault in the log.
    if (!pet::CatalogueManager::Shared() && !pet::CatalogueManager::LoadShared(Resources::Root())) {
        engine.Quit();
        return;
    }
    // Home is upright, whichever way the scene before it turned the screen.
    Screen::SetOrientation(ScreenOrientation::Portrait);
    // Read before anything stores a balance: a save without one is a new pet.
    const bool newPet = !SaveStore::Current().HasKey(foundation::SaveKeys::kMoney);

    Camera::MakeMain(engine, {0.93f, 0.87f, 0.74f, 1});

    engine.CreateObject("Timer").AddComponent<pet::Timer>();

    SceneObject& statsObject = engine.CreateObject("Stats");
    auto* stats = statsObject.AddComponent<pet::Stats>();
    stats->lvlUpParticle = {"LvlUpParticle", [](SceneObject& o) {
        o.transform.SetPosition({0, 1.5f, 0});
        auto* burst = o.AddComponent<ParticleBurst>();
        burst->sprite = Resources::LoadSprite("UI/Particles/sparkle");
        burst->count = 16;
        burst->size = 0.35f;
        burst->playOnStart = true;
        o.GetEngine().Destroy(&o, 1.5f);  // the stars are gone by then
    }};
    auto* testMode = statsObject.AddComponent<foundation::TestMode>();
    testMode->isEnabled = false;
    testMode->addCoins = [](float coins) { pet::Stats::money += coins; };

    SceneObject& uiObject = engine.CreateObject("UIController");
    auto* hud = uiObject.AddComponent<pet::UIController>();

    SceneObject& audioObject = engine.CreateObject("Audio");
    audioObject.AddComponent<AudioSource>();
    auto* audio = audioObject.AddComponent<foundation::Audio>();
    audio->clickSound = AudioClip::Load("Sounds/click");
    audio->buttonSpawnSound = AudioClip::Load("Sounds/buttonSpawnSound");
    audio->speaker = audioObject.CreateChild("Speaker").AddComponent<AudioSource>();

    // The home tune, quiet under the game's own sounds; the settings start it unless switched off.
    auto* tune = engine.CreateObject("Music").AddComponent<AudioSource>();
    tune->clip = AudioClip::Load("Sounds/music");
    tune->loop = true;
    tune->volume = 0.5f;

    AddHomeAds(engine);
    auto* back = engine.CreateObject("PanelBackKey").AddComponent<home::PanelBackKey>();
    SceneObject& canvas = BuildHud(engine, *stats, *hud, *tune, *back);
    home::BuildWelcomeBack(engine, *back);
    if (ContentBuilder()) ContentBuilder()(engine, HomeFirstScreen{&canvas, stats, hud, audio, back});
    BuildGuide(engine, *back, newPet);
}

void SetHomeContentBuilder(HomeContentBuilder builder) { ContentBuilder() = std::move(builder); }
