/*
 * Builds the wardrobe scene from code: catalogue, camera, sound, backdrop, turtle, then the editor
 * manager, the ad rewards and the panels. The panel builders share one TurtleEditorManager. They
 * make objects under the canvas and store references, templates and colours in its fields, so it
 * has to exist before them. Presses and ad rewards reach the manager through a Ref that is looked
 * up at the moment of the call. The turtle stands in world space between two canvases, while the
 * panels are laid out in canvas units.
 */
#include "wardrobe/WardrobeScene.h"

#include "home/InUseMarks.h"

#include "home/TurtleFigure.h"

#include "foundation/AdButton.h"
#include "foundation/Audio.h"
#include "foundation/SceneAds.h"
#include "home/ColorsManager.h"
#include "pet/OutfitPalette.h"
#include "home/TurtleLook.h"
#include "pet/CatalogueManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiRect.h"
#include "wardrobe/DailyGift.h"
#include "wardrobe/TurtleEditorManager.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

using namespace engine;

namespace {

// The canvas is 1080 x 1920 with its origin in the middle and the camera shows 10 world units
// on its height, so 192 canvas units make a world unit. Places below are screen pixels from
// the top-left corner, as in the art notes.
constexpr float kCanvasPerWorld = 192.0f;
// Moves the origin to the middle of the canvas and turns y upwards: (540, 960) becomes (0, 0) and
// (120, 120) becomes (-420, 840). It suits things placed straight on a canvas; children of a panel
// take offsets from that panel's middle instead, without this call.
Vector2 FromTopLeft(float x, float y) { return {x - 540.0f, 960.0f - y}; }

constexpr Color kInk{0.36f, 0.23f, 0.18f, 1};
constexpr Color kWhite = Color::White();
constexpr Color kCream{1.0f, 0.97f, 0.90f, 0.85f};

// Where the turtle stands, and how much bigger than at home it is drawn.
constexpr float kTurtleX = 540.0f;
constexpr float kTurtleY = 930.0f;
constexpr float kTurtleScale = 1.1f;

SpritePtr Art(const std::string& path) { return Resources::LoadSpriteOrPlaceholder(path); }

Text* TextOf(SceneObject& o) { return o.GetComponent<Text>(); }

// A button made with an empty caption can still carry a child named "Text", so the picture buttons
// switch it off. The object stays in the button, merely inactive, and a button without such a
// child passes through unchanged.
void HideLabel(SceneObject& button) {
    if (SceneObject* label = button.FindChild("Text")) label->SetActive(false);
}

// The object must already have its Button when this is called, since the component is used without
// a check.
void OnClick(SceneObject& button, std::function<void()> action) {
    button.GetComponent<Button>()->AddSceneListener(std::move(action));
}

// A scene binding to the manager: runs `call` on the wardrobe's manager while it lives.
std::function<void()> Bind(wardrobe::TurtleEditorManager& editor,
                           std::function<void(wardrobe::TurtleEditorManager&)> call) {
    // The listener keeps a Ref and not the reference passed in, because it may be called after the
    // manager is gone. Get() then gives null and the press does nothing.
    Ref<wardrobe::TurtleEditorManager> self = &editor;
    return [self, call = std::move(call)] {
        if (wardrobe::TurtleEditorManager* e = self.Get()) call(*e);
    };
}

// ---------------------------------------------------------------- the turtle

// The same turtle as at home, without its moods and stains: the parts and slots carry the
// names the save uses, and the home scene's look loader dresses it from the save at start.
void BuildTurtle(Engine& engine, const pet::CatalogueManager* catalogue) {
    SceneObject& turtle = engine.CreateObject("Turtle");
    const Vector2 c = FromTopLeft(kTurtleX, kTurtleY);
    // Canvas units become world units here: the turtle's place (540, 930) is (0, 30) from the
    // middle, so it stands 30 / 192 = 0.156 units above the centre of the view.
    turtle.transform.SetPosition({c.x / kCanvasPerWorld, c.y / kCanvasPerWorld, 0});
    // Unscaled, a sprite pixel measures 1 / kPixelsPerUnit world units. Multiplying by
    // kPixelsPerUnit / 192 makes it one canvas unit, and kTurtleScale then makes it 1.1, so the
    // turtle's art keeps in proportion with the art on the canvases.
    const float s = Sprite::kPixelsPerUnit / kCanvasPerWorld * kTurtleScale;
    turtle.transform.SetLocalScale({s, s, 1});

    TurtleFigure figure = TurtleFigure::Build(turtle, pet::OutfitPalette::Colors());

    auto* look = engine.CreateObject("TurtleLook").AddComponent<home::TurtleLook>();
    // The parts are moved out of the local figure, so read nothing from figure.parts below this
    // line.
    look->parts = std::move(figure.parts);
    look->catalogueManager = catalogue;
}

// ---------------------------------------------------------------- templates

// A property or colour button: the picture is the whole button.
Template EmptyButton() {
    // No sprite is set here, because the same template serves properties and colours; the picture
    // has to be given to the button once it is spawned.
    return {"EmptyButton", [](SceneObject& o) {
                o.AddComponent<UiRect>();
                o.AddComponent<Image>()->preserveAspect = true;
                o.AddComponent<Button>();
            }};
}

// An inventory card: a pale tile with the wearable's picture on it.
Template InventoryButton() {
    return {"InventoryButton", [](SceneObject& o) {
                o.AddComponent<UiRect>();
                o.AddComponent<Image>(Resources::LoadSprite("UI/swatch"))->color = {1.0f, 0.96f, 0.86f, 1};
                SceneObject& picture = o.CreateChild("Picture");
                auto* rect = picture.AddComponent<UiRect>();
                // The picture stretches with its card and stays 28 units smaller both ways: in the
                // inventory's 180 unit cells it is 152 wide, with a rim of 14 on each side.
                rect->anchorMin = {0, 0};
                rect->anchorMax = {1, 1};
                rect->sizeDelta = {-28, -28};
                auto* image = picture.AddComponent<Image>();
                image->preserveAspect = true;
                // The picture lies over most of the card, so it must let presses through to the
                // tile beneath it.
                image->raycastTarget = false;
                // The target graphic is the picture and not the tile, so code that asks this
                // button for its TargetGraphic changes the wearable shown and leaves the card's
                // background alone.
                o.AddComponent<Button>()->SetTargetGraphic(image);
            }};
}

// ---------------------------------------------------------------- panels

void BuildTopBar(SceneObject& canvas, wardrobe::TurtleEditorManager& editor) {
    SceneObject& exit = ui::MakeButton(canvas, "ExitButton", FromTopLeft(120, 120), {180, 180}, "", Art("UI/home"));
    HideLabel(exit);
    OnClick(exit, Bind(editor, [](wardrobe::TurtleEditorManager& e) { e.Exit(); }));

    SceneObject& coins = ui::MakeImage(canvas, "Coins", FromTopLeft(870, 120), {300, 90}, Art("UI/moneyBar"));
    ui::MakeImage(coins, "CoinIcon", {-105, 0}, {76, 76}, Art("UI/coin"));
    SceneObject& money = ui::MakeText(coins, "MoneyText", {40, 0}, {200, 80}, "0", 52, kInk);
    // The number grows to the right, away from the coin. The text box starts at 40 - 100 = -60,
    // just clear of the icon, whose right edge is at -105 + 38 = -67.
    TextOf(money)->alignment = TextAlign::Left;
    editor.money = TextOf(money);
}

void BuildPartControls(SceneObject& canvas, wardrobe::TurtleEditorManager& editor) {
    const std::array<const char*, 5> partNames = {"head", "shell", "body", "legs", "tail"};
    for (std::size_t i = 0; i < partNames.size(); ++i) {
        const std::string name = partNames[i];
        // The controls form a column at y = 640, 790, 940, 1090 and 1240. The 140 unit tiles at a
        // step of 150 leave 10 units between neighbours.
        const float y = 640.0f + 150.0f * static_cast<float>(i);
        SceneObject& back = ui::MakeImage(canvas, name + "Back", FromTopLeft(100, y), {140, 140}, Art("UI/swatch"), kCream);
        // The tile is decoration behind the control. It takes no presses, so its 10 unit rim
        // around the 120 unit button does nothing.
        back.GetComponent<Image>()->raycastTarget = false;
        // The control bears the part's name: picking a part reads it from the control pressed.
        SceneObject& control = ui::MakeButton(canvas, name, FromTopLeft(100, y), {120, 120}, "",
                                              Art("Properties/" + name + "/1"));
        HideLabel(control);
        control.GetComponent<Image>()->preserveAspect = true;
        OnClick(control, Bind(editor, [](wardrobe::TurtleEditorManager& e) { e.PickPart(); }));
    }
}

void BuildPropertiesPanel(SceneObject& canvas, wardrobe::TurtleEditorManager& editor) {
    SceneObject& panel = ui::MakeImage(canvas, "PropertiesPanel", FromTopLeft(540, 355), {1000, 290}, nullptr, kCream);
    auto* layout = panel.AddComponent<GridLayout>();
    // The cells are sized to the panel: seven columns take 7 * 125 + 6 * 12 + 40 = 987 of its 1000
    // units, and two rows take 2 * 125 + 12 + 28 = 290, its whole height. That gives room for 14
    // buttons; a third row would run out of the panel.
    layout->cellSize = {125, 125};
    layout->spacing = {12, 12};
    layout->fixedColumnCount = 7;
    layout->padding = {20, 20, 14, 14};
    editor.PropertiesPanel = &panel;
    editor.emptyButton = EmptyButton();
    editor.inUse.badge = home::InUseMarks::Badge(Art("UI/yes"), 56);
    // Hidden at the start. The manager's Ref was taken above, so it can still reach the panel to
    // show it.
    panel.SetActive(false);
}

void BuildTabsAndInventory(SceneObject& canvas, wardrobe::TurtleEditorManager& editor) {
    const std::array<const char*, 5> categories = {"hat", "scarf", "glasses", "teddy", "shield"};
    // Both colours are set before the loop because the tabs are created in unselectedColor.
    editor.selectedColor = {1.0f, 0.78f, 0.35f, 1};
    editor.unselectedColor = {0.85f, 0.85f, 0.85f, 1};
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const std::string category = categories[i];
        std::string tabName = category + "Tab";
        // Raises the first letter, so "hat" gives "HatTab". The arithmetic holds for a category
        // that starts with a lower-case letter from a to z.
        tabName[0] = static_cast<char>(tabName[0] - 'a' + 'A');
        // The tabs' middles fall at x = 118, 329, 540, 751 and 962, which centres the third on the
        // canvas and leaves 11 units between tabs 200 wide.
        SceneObject& tab = ui::MakeButton(canvas, tabName, FromTopLeft(118.0f + 211.0f * static_cast<float>(i), 1445),
                                          {200, 120}, "", Art("UI/tab"), editor.unselectedColor);
        HideLabel(tab);
        SceneObject& icon = ui::MakeImage(tab, "Icon", {0, 0}, {90, 90}, Art("UI/Wardrobe/" + category));
        icon.GetComponent<Image>()->raycastTarget = false;
        // The category is captured by value, since the string belongs to this turn of the loop and
        // the listener outlives it.
        OnClick(tab, Bind(editor, [category](wardrobe::TurtleEditorManager& e) { e.ChangeTab(category); }));
        editor.tabs.push_back(tab.GetComponent<Button>());
    }

    SceneObject& view = ui::MakeScrollView(canvas, "Inventory", FromTopLeft(540, 1720), {1040, 400},
                                           Color{1.0f, 0.97f, 0.90f, 0.75f});
    SceneObject& content = *view.FindChild("Content");
    auto* grid = content.AddComponent<GridLayout>();
    grid->cellSize = {180, 180};
    grid->spacing = {18, 18};
    grid->fixedColumnCount = 5;
    grid->padding = {36, 36, 16, 16};
    // Two rows already need 2 * 180 + 18 + 32 = 410 units against the view's 400, so the content
    // has to grow with its cards for the list to scroll.
    grid->fitContent = true;
    // The manager gets the scrolled content and not the view around it, so that cards put under it
    // are laid out by the grid.
    editor.grid = &content;
    editor.buttonToSpawn = InventoryButton();
    editor.removeWearSprite = Art("UI/removeWear");
}

void BuildRandomOffers(SceneObject& canvas, wardrobe::TurtleEditorManager& editor) {
    SceneObject& ad = ui::MakeButton(canvas, "RandomItemAdButton", FromTopLeft(960, 700), {200, 200}, "", Art("UI/giftAd"));
    HideLabel(ad);
    // This press asks for the ad. The wearable itself comes through the unlockNewRandomItem
    // callback set in AddWardrobeAds.
    OnClick(ad, Bind(editor, [](wardrobe::TurtleEditorManager& e) { e.StartUnlockNewRandomItem(); }));
    // How many gift ads are left today, between the ad's gift and the free one.
    ad.AddComponent<foundation::AdButton>()->left =
        ui::MakeText(canvas, "AdsLeft", FromTopLeft(960, 818), {240, 36}, "", 26, kInk).GetComponent<Text>();
    SceneObject& gift = ui::MakeButton(canvas, "RandomItemButton", FromTopLeft(960, 930), {180, 180}, "",
                                       Art("Wardrobe/gift"));
    HideLabel(gift);
    // One free gift a day; under the button, the time until the next while today's is taken.
    auto* daily = gift.AddComponent<wardrobe::DailyGift>();
    daily->editor = &editor;
    // The gift component works on the graphic of its own button, so the button must be complete
    // before this line.
    daily->picture = gift.GetComponent<Button>()->TargetGraphic();
    SceneObject& plate = ui::MakeImage(canvas, "GiftCountdownPlate", FromTopLeft(955, 1078), {220, 104},
                                       Art("UI/buttonTint"), Color{0.36f, 0.23f, 0.18f, 0.9f});
    plate.GetComponent<Image>()->raycastTarget = false;
    daily->countdownPlate = &plate;
    daily->countdown = ui::MakeText(plate, "GiftCountdown", {0, 2}, {200, 96}, "", 36, kWhite).GetComponent<Text>();
    // Bind serves the manager alone, so the gift's listener does the same check on its own
    // component by hand.
    Ref<wardrobe::DailyGift> dailyRef = daily;
    OnClick(gift, [dailyRef] {
        if (wardrobe::DailyGift* d = dailyRef.Get()) d->Press();
    });
}

void BuildUnlockDialog(SceneObject& canvas, wardrobe::TurtleEditorManager& editor) {
    SceneObject& panel = ui::MakeImage(canvas, "UnlockPanel", FromTopLeft(540, 900), {860, 700}, Art("UI/dialog"));
    ui::Localize(ui::MakeText(panel, "Title", {0, 270}, {760, 90}, "", 54, kWhite), "wardrobe.unlock.title");
    SceneObject& swatch = ui::MakeImage(panel, "ObjectToUnlock", {0, 100}, {200, 200}, Art("Color"));
    editor.ObjectToUnlock = swatch.GetComponent<Image>();
    ui::MakeImage(panel, "PriceCoin", {-60, -40}, {70, 70}, Art("UI/coin"));
    // The price is written once, from the manager's value at this moment. Code that changes
    // `price` later has to update this text too.
    SceneObject& price = ui::MakeText(panel, "Price", {50, -40}, {160, 80}, std::to_string(editor.price), 52, kInk);
    TextOf(price)->alignment = TextAlign::Left;

    SceneObject& yes = ui::MakeButton(panel, "Yes", {-250, -160}, {160, 160}, "", Art("UI/yes"));
    HideLabel(yes);
    SceneObject& free = ui::MakeButton(panel, "Free", {0, -160}, {160, 160}, "", Art("UI/adPlay"));
    HideLabel(free);
    ui::Localize(ui::MakeText(free, "FreeLabel", {0, -98}, {200, 44}, "", 36, kInk), "wardrobe.unlock.free");
    free.AddComponent<foundation::AdButton>();
    SceneObject& no = ui::MakeButton(panel, "No", {250, -160}, {160, 160}, "", Art("UI/no"));
    HideLabel(no);
    // The three buttons get no listeners here. What they do depends on the colour being offered,
    // so the manager receives the buttons themselves.
    editor.Yes = yes.GetComponent<Button>();
    editor.Free = free.GetComponent<Button>();
    editor.No = no.GetComponent<Button>();
    editor.UnlockPanel = &panel;
    // Below the dialog's buttons and the free offer's label.
    editor.missingCoins = &home::MissingCoins::AddTo(panel, {0, -312}, 760);
    // The note at -312 fits between the free offer's label, which ends at -258 - 22 = -280, and
    // the dialog's lower edge at -350.
    panel.SetActive(false);
}

// The won wearable: its text first and its picture second, as the random unlock expects.
void BuildWonItemPanel(SceneObject& canvas, wardrobe::TurtleEditorManager& editor) {
    SceneObject& panel = ui::MakeImage(canvas, "UnlockedItemPanel", FromTopLeft(540, 900), {860, 700}, Art("UI/dialog"));
    ui::Localize(ui::MakeText(panel, "Message", {0, 270}, {760, 90}, "", 50, kWhite), "wardrobe.gift.won");
    // Made without a sprite, for the random unlock to fill in. Keep it the second child: anything
    // new in this panel belongs after it.
    SceneObject& picture = ui::MakeImage(panel, "ItemSprite", {0, 30}, {260, 260});
    picture.GetComponent<Image>()->preserveAspect = true;
    editor.itemSprite = picture.GetComponent<Image>();
    SceneObject& ok = ui::Localize(ui::MakeButton(panel, "OkButton", {0, -240}, {360, 120}, "", Art("UI/buttonGreen")), "common.ok");
    // Unlike the picture buttons, this one keeps its label, and the child "Text" must exist for
    // the colour to be set.
    TextOf(*ok.FindChild("Text"))->color = kWhite;
    Ref<SceneObject> self = &panel;
    OnClick(ok, [self] {
        if (SceneObject* p = self.Get()) p->SetActive(false);
    });
    editor.unlockedItemPanel = &panel;
    panel.SetActive(false);
}

// The wardrobe's rewards: the colour the editor holds, or a random wearable.
void AddWardrobeAds(Engine& engine, wardrobe::TurtleEditorManager& editor) {
    foundation::SceneAds* ads = foundation::SceneAds::AddTo(engine.CreateObject("AdMobManager"));
    // AddTo may give no ads object; the scene is then built without reward callbacks.
    if (!ads) return;
    ads->wardrobe = true;
    Ref<wardrobe::TurtleEditorManager> e = &editor;
    ads->unlockForFree = [e] {
        if (wardrobe::TurtleEditorManager* m = e.Get()) m->UnlockForFree();
    };
    ads->unlockNewRandomItem = [e] {
        // The random unlock is a routine that runs over several frames, so it is started on the
        // manager, whereas UnlockForFree is an ordinary call.
        if (wardrobe::TurtleEditorManager* m = e.Get()) m->StartRoutine(m->UnlockNewRandomItem());
    };
}

}  // namespace

void BuildWardrobeScene(Engine& engine) {
    // The wearables' pictures and the inventory come from the catalogue the program loaded.
    if (!pet::CatalogueManager::Shared()) pet::CatalogueManager::LoadShared(Resources::Root());
    const pet::CatalogueManager* catalogue = pet::CatalogueManager::Shared();

    Camera::MakeMain(engine, {0.93f, 0.87f, 0.74f, 1});

    // The same palette is handed to TurtleFigure::Build, so a colour number means the same colour
    // in both places.
    engine.CreateObject("ColorsManager").AddComponent<home::ColorsManager>()->colors = pet::OutfitPalette::Colors();

    SceneObject& audioObject = engine.CreateObject("Audio");
    audioObject.AddComponent<AudioSource>();
    auto* audio = audioObject.AddComponent<foundation::Audio>();
    audio->clickSound = AudioClip::Load("Sounds/click");
    audio->buttonSpawnSound = AudioClip::Load("Sounds/buttonSpawnSound");
    audio->speaker = audioObject.CreateChild("Speaker").AddComponent<AudioSource>();

    // Behind the world: the dressing room and the stage the turtle stands on.
    SceneObject& backdrop = ui::MakeCanvas(engine, "BackdropCanvas", -1);
    ui::MakeImage(backdrop, "Background", {0, 0}, {1080, 1920}, Art("UI/Wardrobe/background"))
        .GetComponent<Image>()->raycastTarget = false;
    // The stage shares kTurtleX with the turtle and follows it sideways, but its height is a
    // number of its own: changing kTurtleY means moving this as well.
    ui::MakeImage(backdrop, "Pedestal", FromTopLeft(kTurtleX, 1330), {760, 196}, Art("UI/Wardrobe/pedestal"))
        .GetComponent<Image>()->raycastTarget = false;

    // Made before the controls: a name shared by a part and its control finds the turtle's part.
    BuildTurtle(engine, catalogue);

    auto* editor = engine.CreateObject("TurtleEditorManager").AddComponent<wardrobe::TurtleEditorManager>();
    // The manager and the turtle's look use one catalogue, so a wearable picked in the inventory
    // is looked up in the same list that dresses the turtle.
    editor->wearManager = catalogue;
    AddWardrobeAds(engine, *editor);

    SceneObject& canvas = ui::MakeCanvas(engine, "Canvas", 1);
    BuildTopBar(canvas, *editor);
    BuildPartControls(canvas, *editor);
    BuildPropertiesPanel(canvas, *editor);
    BuildTabsAndInventory(canvas, *editor);
    BuildRandomOffers(canvas, *editor);
    // The two dialogs are built last so that they lie over the controls, tabs and offers made
    // before them.
    BuildUnlockDialog(canvas, *editor);
    BuildWonItemPanel(canvas, *editor);
}
