#include "home/HomeContent.h"
#include "home/TurtleFigure.h"

#include "foundation/Audio.h"
#include "home/ButtonItemController.h"
#include "home/Buy.h"
#include "home/ColorsManager.h"
#include "pet/OutfitPalette.h"
#include "home/Frame.h"
#include "home/InUseMarks.h"
#include "home/Item.h"
#include "home/ItemDetails.h"
#include "home/TapCare.h"
#include "home/PanelBackKey.h"
#include "home/RoomManager.h"
#include "home/StepAside.h"
#include "home/StatsInfo.h"
#include "home/TurtleLook.h"
#include "home/UIRoomCustomization.h"
#include "home/UISpawner.h"
#include "home/MissingCoins.h"
#include "home/UnlockNewItems.h"
#include "pet/CatalogueManager.h"
#include "pet/Stats.h"
#include "pet/Turtle.h"
#include "pet/UIController.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberFormat.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiBuild.h"

#include <array>

using namespace engine;

namespace {

// The canvas is 1080 x 1920 with its origin in the middle; the camera shows 10 world units on
// its height, so 192 canvas units make a world unit. Art positions are given in screen pixels
// from the top-left corner.
constexpr float kCanvasPerWorld = 192.0f;
// Moves the origin from the top-left corner to the middle and turns y upwards: (0, 0) becomes
// (-540, 960) and (540, 960) becomes (0, 0).
Vector2 FromTopLeft(float x, float y) { return {x - 540.0f, 960.0f - y}; }
// The item's place at (880, 1500) is (340, -540) on the canvas and, divided by 192, about (1.77,
// -2.81) in the world.
Vector3 WorldFromTopLeft(float x, float y) {
    const Vector2 c = FromTopLeft(x, y);
    return {c.x / kCanvasPerWorld, c.y / kCanvasPerWorld, 0.0f};
}

SpritePtr Art(const std::string& path) { return Resources::LoadSpriteOrPlaceholder(path); }

constexpr Color kInk{0.36f, 0.23f, 0.18f, 1};       // the art's dark brown, for text on cream
constexpr Color kTag{1.00f, 0.97f, 0.90f, 1};      // the cream of a name or level tag on a card

void PlayClick() {
    if (foundation::Audio* audio = foundation::Audio::Instance()) audio->PlaySound(audio->clickSound);
}

// The position in this list is the room ID, so a new order here would put rooms under other rooms'
// saved colours, pictures and menu categories.
constexpr std::array<const char*, 5> kRoomFolders = {"food", "bathroom", "bedroom", "games", "laboratory"};

// What a level-up runs when the scene has no wear draw (a test scene, a broken build).
Routine NoUnlock() { co_return; }

// ---------------------------------------------------------------- rooms

struct RoomView {
    SceneObject* canvas;
    SceneObject* room;
};

RoomView BuildRooms(Engine& engine, home::RoomManager& rooms) {
    // Behind the world, so the turtle and the item stand in the room.
    SceneObject& canvas = ui::MakeCanvas(engine, "RoomCanvas", -1);
    SceneObject& room = ui::MakeRect(canvas, "Room", {0, 0}, {0, 0});
    // Anchored to the canvas corners with no size added, so the room fills its canvas.
    room.GetComponent<UiRect>()->anchorMin = {0, 0};
    room.GetComponent<UiRect>()->anchorMax = {1, 1};
    room.GetComponent<UiRect>()->sizeDelta = {0, 0};

    // Takes a layer's top-left corner and size in art pixels and works out the centre that
    // MakeImage places it by. The floor strip at y 1270 and 70 high has its centre at 1305, which
    // is -345 on the canvas.
    auto layer = [&room](const char* name, Vector2 topLeft, Vector2 size) -> Image* {
        SceneObject& o = ui::MakeImage(room, name, FromTopLeft(topLeft.x + size.x / 2, topLeft.y + size.y / 2), size);
        auto* image = o.GetComponent<Image>();
        // Scenery takes no presses; otherwise a full-screen layer could claim touches meant for
        // something else.
        image->raycastTarget = false;
        return image;
    };
    rooms.background = layer("Background", {0, 0}, {1080, 1920});
    rooms.pattern = layer("Pattern", {0, 0}, {1080, 1300});
    rooms.floorStrip = layer("FloorStrip", {0, 1270}, {1080, 70});
    // The strip ends at 1270 + 70 = 1340 and the floor starts at 1320, so the floor covers the
    // strip's last 20 pixels and no gap opens between them.
    rooms.floor = layer("Floor", {0, 1320}, {1080, 600});
    rooms.furniture = layer("Furniture", {0, 0}, {1080, 1920});
    for (const char* folder : kRoomFolders) {
        const std::string base = std::string("Rooms/") + folder + "/";
        rooms.roomLayers.push_back(
            {Art(base + "background"), Art(base + "pattern"), Art(base + "floor"), Art(base + "floorStrip")});
    }
    rooms.roomToAnimate = &room;
    rooms.canvasTransform = &canvas;
    rooms.canvasUnitsPerWorldUnit = kCanvasPerWorld;
    rooms.colors = RoomPalette();
    // The highest room ID, not the number of rooms. It has to change together with kRoomFolders,
    // the button pictures below and the category names in BuildMenu.
    rooms.maxRoomID = 4;
    for (int r = 0; r < 5; ++r) rooms.openButtonSprites.push_back(Art("UI/RoomButton/" + std::to_string(r)));
    return {&canvas, &room};
}

// ---------------------------------------------------------------- the turtle

SceneObject& Part(SceneObject& parent, const std::string& name, SpritePtr sprite, int order, Vector2 offsetPx = {}) {
    return TurtleFigure::AddPart(parent, name, std::move(sprite), order, offsetPx);
}

void BuildTurtle(Engine& engine, pet::Turtle& face, home::TurtleLook& look) {
    SceneObject& turtle = engine.CreateObject("Turtle");
    turtle.tag = "Turtle";
    turtle.transform.SetPosition(WorldFromTopLeft(540, 1240));
    // Sprites are 100 pixels to the unit; at this scale a pixel of art is a canvas unit.
    const float s = Sprite::kPixelsPerUnit / kCanvasPerWorld;
    turtle.transform.SetLocalScale({s, s, 1});

    // The scene's own colours, for a turtle the wardrobe has not painted yet.
    TurtleFigure figure = TurtleFigure::Build(turtle, pet::OutfitPalette::Colors());

    const std::array<std::pair<Vector2, int>, 3> stains = {{{{-157, 90}, 0}, {{77, 179}, 1}, {{109, -186}, 2}}};
    for (const auto& [offset, n] : stains) {
        SceneObject& stain = Part(turtle, "Stain" + std::to_string(n), Art("Turtle/Stains/" + std::to_string(n)), 7, offset);
        auto* r = stain.GetComponent<SpriteRenderer>();
        r->color.a = 0.0f;  // clean in the scene: the save adds the dirt
        look.stains.push_back(r);
    }

    SceneObject& eyes = *figure.eyes;
    SceneObject& mask = Part(turtle, "SleepingMask", Art("Turtle/sleepingMask"), 9, {0, -136});
    Part(mask, "Zzz", Art("Turtle/zzz"), 9, {230, -120});
    mask.SetActive(false);
    SceneObject& mouth = *figure.mouth;

    // Touch areas: triggers, so the item passes over the turtle without pushing it.
    SceneObject& mouthBody = turtle.CreateChild("MouthBody");
    mouthBody.tag = "Mouth";
    mouthBody.transform.SetLocalPosition({0, 0.39f, 0});
    mouthBody.AddComponent<CircleCollider>(0.45f)->SetTrigger(true);
    SceneObject& shellBody = turtle.CreateChild("ShellBody");
    shellBody.tag = "Shell";
    shellBody.transform.SetLocalPosition({0, -0.77f, 0});
    shellBody.AddComponent<BoxCollider>(Vector2{4.5f, 3.69f})->SetTrigger(true);
    // The whole face, mouth included: food let go on it is eaten.
    SceneObject& headBody = turtle.CreateChild("HeadBody");
    headBody.tag = "Head";
    headBody.transform.SetLocalPosition({0, 1.15f, 0});
    headBody.AddComponent<CircleCollider>(1.65f)->SetTrigger(true);

    face.Mouth = &mouth;
    face.Eyes = &eyes;
    face.sleepingMask = &mask;
    face.normalMouth = Art("Turtle/Mouth/normal");
    face.closedMouthSprite = Art("Turtle/Mouth/closed");
    face.openedMouthSprite = Art("Turtle/Mouth/opened");
    face.washingTeethsSprite = Art("Turtle/Mouth/washingTeeth");
    face.eatingSprite = Art("Turtle/Mouth/eating");
    face.sadMouth = Art("Turtle/Mouth/sad");
    face.tiredMouth = Art("Turtle/Mouth/tired");
    face.illMouth = Art("Turtle/Mouth/ill");
    face.normalEyes = Art("Turtle/Eyes/normal");
    face.sleepingEyes = Art("Turtle/Eyes/sleeping");
    face.openEyes = Art("Turtle/Eyes/open");
    face.sadEyes = Art("Turtle/Eyes/sad");
    face.tiredEyes = Art("Turtle/Eyes/tired");
    face.illEyes = Art("Turtle/Eyes/ill");
    look.parts = std::move(figure.parts);
}

// Makes a template: a name and a function that fills in each spawned copy. The function keeps the
// sprite path as a bare pointer, so the text must live as long as the template, which the literals
// passed by BuildItem do.
Template Effect(const std::string& name, const char* sprite, int count, float gravity) {
    return {name, [sprite, count, gravity](SceneObject& o) {
                auto* burst = o.AddComponent<ParticleBurst>();
                burst->sprite = Art(sprite);
                burst->count = count;
                burst->size = 0.3f;
                burst->gravity = gravity;
                burst->minLifetime = 0.3f;
                burst->maxLifetime = 0.6f;
                burst->playOnStart = true;
                burst->sortingOrder = 30;
                // The longest particle lives 0.6, so removing the object after 0.8 lets the burst
                // end first. Without this each use of an item would leave an object behind.
                o.GetEngine().Destroy(&o, 0.8f);
            }};
}

void BuildItem(Engine& engine, home::Item& item) {
    SceneObject& o = item.Object();
    o.transform.SetPosition(WorldFromTopLeft(880, 1500));
    // Starts without a sprite, as ButtonItemController::PickItem supplies one. Order 20 draws the
    // item over the turtle's stains at 7 and mask at 9, and under the effects at 30.
    o.AddComponent<SpriteRenderer>(nullptr, 20);
    auto* body = o.AddComponent<Body>();
    // Kinematic and without gravity, so the item stays where it is put instead of falling out of
    // the room.
    body->SetType(BodyType::Kinematic);
    body->SetGravityScale(0.0f);
    auto* box = o.AddComponent<BoxCollider>(Vector2{1.0f, 1.0f});
    box->SetEnabled(false);  // nothing to drag until the player picks an item
    item.effects["crumbs"] = Effect("Crumbs", "UI/Particles/crumb", 10, 6.0f);
    item.effects["bubbles"] = Effect("Bubbles", "UI/Particles/bubble", 4, -2.0f);
    item.effects["foam"] = Effect("Foam", "UI/Particles/foam", 4, -1.0f);
    item.effects["splash"] = Effect("Splash", "UI/Particles/bubble", 6, 3.0f);
    item.effects["sparkles"] = Effect("Sparkles", "UI/Particles/sparkle", 6, 0.0f);
    item.effects["healing"] = Effect("Healing", "UI/Particles/heart", 8, -2.0f);
    item.effects["sleepStars"] = Effect("SleepStars", "UI/Particles/sparkle", 8, -1.0f);
    (void)engine;
}

// ---------------------------------------------------------------- menus

Template EmptyButton() {
    return {"EmptyButton", [](SceneObject& o) {
                auto* rect = o.AddComponent<UiRect>();
                rect->sizeDelta = {170, 210};
                auto* image = o.AddComponent<Image>();
                image->preserveAspect = true;
                o.AddComponent<Button>();
                // The price of a locked picture, along the bottom; shown only on locked ones. It
                // reaches a little into the gaps beside the button, so a longer word for coins
                // stays on one line.
                SceneObject& price = ui::Localize(ui::MakeText(o, "Price", {0, 0}, {24, 50}, "", 36, kInk), "common.coins",
                                                  {NumberFormat::Float(home::Frame::kPicturePrice)});
                auto* priceRect = price.GetComponent<UiRect>();
                priceRect->anchorMin = {0, 0};
                priceRect->anchorMax = {1, 0};
                priceRect->pivot = {0.5f, 0};
                price.GetComponent<Text>()->SetEnabled(false);
                // A shop category's name, on a tag along the bottom; shown only in the shop list.
                SceneObject& nameTag = ui::MakeImage(o, "NameTag", {0, -80}, {176, 50}, Art("UI/tab"), kTag);
                nameTag.GetComponent<Image>()->raycastTarget = false;
                ui::MakeText(nameTag, "Name", {0, 0}, {170, 48}, "", 28, kInk);
                nameTag.SetActive(false);
            }};
}

Template ItemButton() {
    return {"ItemButton", [](SceneObject& o) {
                auto* rect = o.AddComponent<UiRect>();
                rect->sizeDelta = {170, 210};
                o.AddComponent<Image>(Art("UI/itemCard"));
                o.AddComponent<Button>();
                auto* controller = o.AddComponent<home::ButtonItemController>();

                SceneObject& picture = ui::MakeImage(o, "ItemImage", {0, 22}, {130, 130});
                picture.GetComponent<Image>()->raycastTarget = false;
                picture.GetComponent<Image>()->preserveAspect = true;
                controller->buttonImage = picture.GetComponent<Image>();

                SceneObject& badge = ui::MakeImage(o, "AmountBadge", {62, 82}, {54, 54}, Art("UI/amountBadge"));
                badge.GetComponent<Image>()->raycastTarget = false;
                SceneObject& amount = ui::MakeText(badge, "Amount", {0, 0}, {54, 54}, "0", 30, Color::White());
                controller->amountText = amount.GetComponent<Text>();

                SceneObject& price = ui::MakeImage(o, "PriceField", {0, -76}, {150, 52}, Art("UI/priceTag"));
                price.GetComponent<Image>()->raycastTarget = false;
                SceneObject& priceText = ui::MakeText(price, "PriceText", {20, 0}, {90, 49}, "", 30, Color{0.36f, 0.23f, 0.18f, 1});
                controller->priceText = priceText.GetComponent<Text>();
                controller->priceField = &price;
                price.SetActive(false);

                // An item offered for an ad shows what the ad pays instead of a price.
                SceneObject& adTag = ui::MakeImage(o, "AdTag", {0, -76}, {150, 52}, Art("UI/moneyBar"));
                adTag.GetComponent<Image>()->raycastTarget = false;
                ui::MakeImage(adTag, "AdIcon", {-45, 0}, {46, 46}, Art("UI/adPlay")).GetComponent<Image>()->raycastTarget = false;
                ui::MakeText(adTag, "AdPayout", {22, 0}, {80, 49}, "+2", 36, Color{0.36f, 0.23f, 0.18f, 1});
                controller->adTag = &adTag;
                adTag.SetActive(false);

                // A locked item says from which level it is sold.
                SceneObject& lockTag = ui::MakeImage(o, "UnlockLevelTag", {0, -76}, {160, 52}, Art("UI/tab"), kTag);
                lockTag.GetComponent<Image>()->raycastTarget = false;
                controller->unlockLevel = ui::MakeText(lockTag, "UnlockLevel", {0, 0}, {150, 49}, "", 30, kInk).GetComponent<Text>();
                lockTag.SetActive(false);
            }};
}

void BuildMenu(Engine& engine, SceneObject& canvas, home::UISpawner& spawner, home::RoomManager& rooms) {
    // Under the level and coins, so the balance stays in sight while shopping.
    SceneObject& panel = ui::MakeImage(canvas, "Panel", {0, 60}, {1000, 620}, Art("UI/panel"));
    ui::Localize(ui::MakeText(panel, "Title", {0, 255}, {600, 90}, "", 52, Color::White()), "home.menu.title");
    SceneObject& back = ui::MakeButton(panel, "BackButton", {-420, 250}, {120, 120}, "", Art("UI/back"));
    SceneObject& close = ui::MakeButton(panel, "CloseButton", {420, 250}, {120, 120}, "", Art("UI/close"));
    Ref<SceneObject> panelRef = &panel;
    close.GetComponent<Button>()->AddSceneListener([panelRef] {
        if (foundation::Audio* audio = foundation::Audio::Instance()) audio->PlaySound(audio->clickSound);
        if (SceneObject* p = panelRef.Get()) p->SetActive(false);
        if (home::UISpawner* s = home::UISpawner::Instance()) s->StopAllRoutines();
    });

    SceneObject& view = ui::MakeScrollView(panel, "List", {0, -50}, {960, 480}, Color{0, 0, 0, 0});
    SceneObject* contentObject = &view.GetComponent<ScrollView>()->content.Get()->Object();
    auto* grid = contentObject->AddComponent<GridLayout>();
    grid->cellSize = {170, 210};
    grid->spacing = {16, 16};
    grid->fixedColumnCount = 5;
    grid->padding = {12, 12, 12, 12};
    grid->fitContent = true;
    // The list covers the turtle's face: while an item is dragged it shrinks up out of the way.
    panel.AddComponent<home::StepAside>();
    panel.SetActive(false);

    spawner.objectManager = pet::CatalogueManager::Shared();
    for (const std::string& game : HomeGameNames()) spawner.gamesSprite.push_back(Art("UI/Games/" + game));
    spawner.shopCartSprite = Art("UI/shopCart");
    spawner.Panel = &panel;
    spawner.emptyButton = EmptyButton();
    spawner.buyItemButton = ItemButton();
    spawner.loadPreviousPanelButton = back.GetComponent<Button>();
    spawner.scrollRectTransform = contentObject;
    spawner.roomCategoryName = {"FoodCategory", "BathCategory", "BedCategory", "GamesCategory", "LabCategory"};

    SceneObject& open = ui::MakeButton(canvas, "OpenButton", {0, -830}, {200, 200}, "", Art("UI/RoomButton/0"));
    rooms.openButton = open.GetComponent<Button>();
    (void)engine;
}

void BuildControls(Engine& engine, SceneObject& canvas, home::RoomManager& rooms, pet::Turtle& face) {
    Ref<home::RoomManager> roomsRef = &rooms;
    auto click = [] {
        if (foundation::Audio* audio = foundation::Audio::Instance()) audio->PlaySound(audio->clickSound);
    };
    // The arrows also put the menu away: its list and its buttons belong to the room it was
    // opened in, and would otherwise sell or feed the last room's items in the new one.
    auto closeMenu = [] {
        home::UISpawner* spawner = home::UISpawner::Instance();
        if (!spawner) return;
        if (SceneObject* panel = spawner->Panel.Get()) panel->SetActive(false);
        spawner->StopAllRoutines();
    };
    SceneObject& left = ui::MakeButton(canvas, "RoomLeft", {-440, -830}, {140, 140}, "", Art("UI/arrowLeft"));
    // The menu goes away before the room changes, so its list is never on screen over a room it
    // was not made for. The -1 steps to the previous room, as 1 does to the next.
    left.GetComponent<Button>()->AddSceneListener([roomsRef, click, closeMenu] {
        click();
        closeMenu();
        if (home::RoomManager* r = roomsRef.Get()) r->ChangeRoom(-1);
    });
    SceneObject& right = ui::MakeButton(canvas, "RoomRight", {440, -830}, {140, 140}, "", Art("UI/arrowRight"));
    right.GetComponent<Button>()->AddSceneListener([roomsRef, click, closeMenu] {
        click();
        closeMenu();
        if (home::RoomManager* r = roomsRef.Get()) r->ChangeRoom(1);
    });

    Ref<pet::Turtle> faceRef = &face;
    SceneObject& wake = ui::MakeButton(canvas, "WakeUpButton", {250, -830}, {160, 160}, "", Art("UI/wakeUp"));
    wake.GetComponent<Button>()->AddSceneListener([faceRef, click] {
        click();
        if (pet::Turtle* t = faceRef.Get()) t->WakeUp();
    });

    SceneObject& wardrobe = ui::MakeButton(canvas, "WardrobeButton", {-250, -830}, {160, 160}, "", Art("UI/wardrobe"));
    // Index 1 is the wardrobe's, the same number HomePlaceholderScenes gives it.
    wardrobe.GetComponent<Button>()->AddSceneListener([&engine, click] {
        click();
        engine.LoadScene(1);
    });
}

// Makes one pop-up per need and puts a press area on that need's icon. The number i ties them
// together: it picks the picture, the place in statInfo, the name in needs and the argument of
// ShowInfo.
void BuildPopups(SceneObject& canvas, const HomeFirstScreen& screen, home::StatsInfo& info) {
    Ref<home::StatsInfo> infoRef = &info;
    const std::array<const char*, 4> needs = {"Hunger", "Health", "Happy", "Energy"};
    for (int i = 0; i < 4; ++i) {
        SceneObject& popup = ui::MakeImage(canvas, "StatInfo" + std::to_string(i), {40, 330}, {520, 420},
                                           Art("UI/Popups/" + std::to_string(i)));
        popup.GetComponent<Image>()->raycastTarget = false;
        popup.GetComponent<UiRect>()->localScale = {0, 0, 0};
        popup.SetActive(false);
        info.statInfo.push_back(popup.GetComponent<Image>());
        // The need's icon on the heads-up bar opens its pop-up.
        SceneObject* bar = screen.canvas ? screen.canvas->FindChild(needs[static_cast<std::size_t>(i)]) : nullptr;
        SceneObject* icon = bar ? bar->FindChild("Icon") : nullptr;
        // The bars belong to the screen passed in, and a canvas, bar or icon may be absent. The
        // pop-up has been added by then, so statInfo keeps its numbering and just the press area
        // is left out.
        if (!icon) continue;
        // The icon is drawn at its own size; the press is taken over a finger's width around it.
        SceneObject& press = ui::MakeImage(*icon, std::string(needs[static_cast<std::size_t>(i)]) + "Info", {0, 0},
                                           {120, 120}, nullptr, Color{0, 0, 0, 0});
        auto* button = press.AddComponent<Button>();
        // The press area is fully transparent, so the icon is made the button's graphic and can
        // show the press in its place.
        button->SetTargetGraphic(icon->GetComponent<Image>());
        button->AddSceneListener([infoRef, i] {
            // Presses are ignored while a pop-up is up, so two are not opened over each other.
            if (home::StatsInfo* s = infoRef.Get(); s && !s->alreadyActive) s->ShowInfo(i);
        });
    }
}

// ---------------------------------------------------------------- room colours and pictures

// The home scene shows one of its panels at a time: each would otherwise hide the other's
// controls, and the menu's list belongs to the room it was opened in.
struct HomePanels {
    Ref<SceneObject> menu, colors, pictures;
    Ref<home::UIRoomCustomization> customization;
    home::PanelBackKey* back = nullptr;  // the scene's, while it is being built

    void CloseColors() const {
        if (home::UIRoomCustomization* c = customization.Get()) c->ClosePanel();
        if (SceneObject* p = colors.Get()) p->SetActive(false);
    }
    void ClosePictures() const {
        if (SceneObject* p = pictures.Get()) p->SetActive(false);
    }
    void CloseMenu() const {
        // A menu that is not open is left alone, so the spawner's routines are stopped just when
        // there was a list to put away.
        if (SceneObject* p = menu.Get(); p && p->ActiveSelf()) {
            p->SetActive(false);
            if (home::UISpawner* s = home::UISpawner::Instance()) s->StopAllRoutines();
        }
    }
};

// The panel's note of how many coins a purchase is short; hidden until one is.
home::MissingCoins& AddMissingCoins(SceneObject& panel, Vector2 at, float width) {
    return home::MissingCoins::AddTo(panel, at, width);
}

// The strip under the menu that shows a shop item before it is bought: its name, a need icon with
// its gain for each of the four needs, the price and what a second press does.
void BuildItemDetails(SceneObject& menu) {
    auto* details = menu.AddComponent<home::ItemDetails>();
    SceneObject& strip = ui::MakeImage(menu, "ItemDetails", {0, -385}, {1000, 150}, Art("UI/panel"));
    strip.GetComponent<Image>()->raycastTarget = false;
    SceneObject& name = ui::MakeText(strip, "ItemName", {-230, 38}, {500, 60}, "", 42, kInk);
    name.GetComponent<Text>()->alignment = TextAlign::Left;
    details->name = name.GetComponent<Text>();
    ui::MakeImage(strip, "PriceCoin", {270, 38}, {56, 56}, Art("UI/coin")).GetComponent<Image>()->raycastTarget = false;
    SceneObject& price = ui::MakeText(strip, "ItemPrice", {360, 38}, {120, 60}, "", 42, kInk);
    price.GetComponent<Text>()->alignment = TextAlign::Left;
    details->price = price.GetComponent<Text>();
    const std::array<const char*, 4> needs = {"hunger", "health", "happy", "energy"};
    for (std::size_t i = 0; i < needs.size(); ++i) {
        const float x = -420.0f + 150.0f * static_cast<float>(i);
        ui::MakeImage(strip, std::string("Bonus") + needs[i] + "Icon", {x, -30}, {52, 52}, Art(std::string("UI/Needs/") + needs[i]))
            .GetComponent<Image>()->raycastTarget = false;
        SceneObject& gain = ui::MakeText(strip, std::string("Bonus") + needs[i], {x + 70, -30}, {90, 52}, "", 36, kInk);
        gain.GetComponent<Text>()->alignment = TextAlign::Left;
        details->bonuses[i] = gain.GetComponent<Text>();
    }
    SceneObject& hint = ui::MakeText(strip, "ItemHint", {290, -30}, {380, 52}, "", 32, kInk);
    details->hint = hint.GetComponent<Text>();
    details->strip = &strip;
    strip.SetActive(false);
}

SceneObject& CloseControl(SceneObject& panel, const std::string& name, Vector2 at) {
    SceneObject& close = ui::MakeButton(panel, name, at, {120, 120}, "", Art("UI/close"));
    // Relies on MakeButton adding a child named "Text" even for an empty label. These buttons
    // speak through their picture, so the text is switched off.
    close.FindChild("Text")->SetActive(false);
    return close;
}

// The paint roller, made before every panel of its canvas: an open panel (the menu, the room
// colours) covers it rather than it the panel's close control.
void BuildPaintRoller(SceneObject& canvas) {
    // Gets no listener yet: the panels it opens and closes do not exist at this point, and
    // LinkPanels adds it once they do.
    SceneObject& paint = ui::MakeButton(canvas, "PaintButton", {440, 340}, {160, 160}, "", Art("UI/paintRoller"));
    paint.FindChild("Text")->SetActive(false);
}

// The colour panel the roller opens: a tab per room part over a grid of swatches. The panel sits
// between the picture and the skirting, so the wall above it and the skirting and floor below it
// stay in sight while they are painted.
void BuildColorPanel(SceneObject& canvas, HomePanels& panels) {
    SceneObject& panel = ui::MakeImage(canvas, "RoomColorPanel", {0, -10}, {1000, 640}, Art("UI/panel"));
    ui::Localize(ui::MakeText(panel, "Title", {-40, 263}, {600, 90}, "", 52, Color::White()), "home.colors.title");
    SceneObject& close = CloseControl(panel, "ColorPanelClose", {425, 263});

    auto* custom = panel.AddComponent<home::UIRoomCustomization>();
    custom->selectedTab = {1.00f, 0.70f, 0.28f, 1};
    custom->unselectedTab = {0.93f, 0.87f, 0.74f, 1};
    const std::array<const char*, 3> parts = {"background", "floor", "floorStrip"};
    const std::array<const char*, 3> names = {"WallTab", "FloorTab", "SkirtingTab"};
    const std::array<const char*, 3> labels = {"home.colors.tab.wall", "home.colors.tab.floor", "home.colors.tab.skirting"};
    Ref<home::UIRoomCustomization> customRef = custom;
    for (int t = 0; t < 3; ++t) {
        const auto n = static_cast<std::size_t>(t);
        SceneObject& tab = ui::MakeButton(panel, names[n], {-310.0f + 310.0f * static_cast<float>(t), 135},
                                          {290, 120}, "", Art("UI/tab"));
        tab.FindChild("Text")->SetActive(false);
        ui::MakeImage(tab, "Icon", {-90, 0}, {90, 90}, Art(std::string("UI/RoomParts/") + parts[n]))
            .GetComponent<Image>()->raycastTarget = false;
        SceneObject& label = ui::Localize(ui::MakeText(tab, "Label", {45, 0}, {180, 80}, "", 36, kInk), labels[n]);
        label.GetComponent<Text>()->alignment = TextAlign::Left;
        tab.GetComponent<Button>()->AddSceneListener([customRef, t] {
            PlayClick();
            if (home::UIRoomCustomization* c = customRef.Get()) c->ChangeTab(t);
        });
        custom->tabs.push_back(tab.GetComponent<Button>());
    }

    SceneObject& grid = ui::MakeRect(panel, "ColorsGrid", {0, -85}, {780, 300});
    auto* layout = grid.AddComponent<GridLayout>();
    layout->cellSize = {140, 140};
    layout->spacing = {20, 20};
    layout->fixedColumnCount = 5;
    custom->WallsPanelColorsGrid = &grid;
    custom->colorPanelTemplate = {"Swatch", [](SceneObject& o) {
                                      o.AddComponent<UiRect>()->sizeDelta = {140, 140};
                                      o.AddComponent<Image>(Art("UI/swatch"));
                                      o.AddComponent<Button>();
                                  }};
    custom->buyButton = {"BuyColor", [](SceneObject& o) {
                             o.AddComponent<UiRect>()->Stretch();
                             o.AddComponent<Image>(Art("UI/buyColor"));
                             o.AddComponent<Button>();
                             ui::MakeText(o, "Price", {-24, 44}, {90, 44}, "50", 36, Color::White());
                         }};
    custom->missingCoins = &AddMissingCoins(panel, {0, -275}, 900);
    custom->inUse.badge = home::InUseMarks::Badge(Art("UI/yes"), 64);

    panels.colors = &panel;
    panels.customization = custom;
    const HomePanels shared = panels;
    close.GetComponent<Button>()->AddSceneListener([shared] {
        PlayClick();
        shared.CloseColors();
    });
    if (panels.back) panels.back->Add(panel, [shared] { shared.CloseColors(); });
    panel.SetActive(false);

}

// The picture on the wall, framed, and the chooser a tap on it opens. The picture hangs in the
// room's own picture, so it slides away with the room it belongs to.
void BuildPictureFrame(Engine& engine, SceneObject& room, SceneObject& canvas, HomePanels& panels) {
    SceneObject& picture = ui::MakeImage(room, "FramePicture", FromTopLeft(540, 490), {256, 256}, Art("Frame/0"));
    picture.GetComponent<Image>()->raycastTarget = false;
    ui::MakeButton(room, "PictureFrame", FromTopLeft(540, 490), {320, 320}, "", Art("UI/pictureFrame"))
        .FindChild("Text")
        ->SetActive(false);

    SceneObject& chooser = ui::MakeImage(canvas, "FramePanel", {0, -220}, {960, 980}, Art("UI/panelTall"));
    ui::Localize(ui::MakeText(chooser, "Title", {-40, 448}, {600, 80}, "", 52, Color::White()), "home.pictures.title");
    SceneObject& close = CloseControl(chooser, "FramePanelClose", {400, 440});
    SceneObject& view = ui::MakeScrollView(chooser, "PictureList", {0, -40}, {900, 760}, Color{0, 0, 0, 0});
    SceneObject* gridObject = &view.GetComponent<ScrollView>()->content.Get()->Object();
    auto* grid = gridObject->AddComponent<GridLayout>();
    // Taller than wide: a locked picture's price sits below its lock rather than across it.
    grid->cellSize = {180, 230};
    grid->spacing = {30, 20};
    grid->fixedColumnCount = 4;
    grid->padding = {45, 45, 14, 14};
    grid->fitContent = true;

    auto* frame = engine.CreateObject("Frame").AddComponent<home::Frame>();
    frame->image = picture.GetComponent<Image>();
    frame->panel = &chooser;
    frame->gridTransform = gridObject;
    frame->missingCoins = &AddMissingCoins(chooser, {0, -448}, 880);
    frame->inUse.badge = home::InUseMarks::Badge(Art("UI/yes"), 72);

    panels.pictures = &chooser;
    const HomePanels shared = panels;
    close.GetComponent<Button>()->AddSceneListener([shared] {
        PlayClick();
        shared.ClosePictures();
    });
    if (panels.back) panels.back->Add(chooser, [shared] { shared.ClosePictures(); });
    chooser.SetActive(false);
}

// Opening one panel puts the others away.
void LinkPanels(SceneObject& homeCanvas, SceneObject& room, const HomePanels& panels) {
    // The controls are looked up by the names given in BuildPaintRoller, BuildPictureFrame and
    // BuildMenu. One that is not found is skipped and gets no listener.
    SceneObject* paint = homeCanvas.FindChild("PaintButton");
    SceneObject* frame = room.FindChild("PictureFrame");
    SceneObject* open = homeCanvas.FindChild("OpenButton");
    if (paint)
        paint->GetComponent<Button>()->AddSceneListener([panels] {
            PlayClick();
            panels.CloseMenu();
            panels.ClosePictures();
            if (SceneObject* p = panels.colors.Get()) p->SetActive(true);
            // Opens on tab 0, the wall, whichever tab was shown last.
            if (home::UIRoomCustomization* c = panels.customization.Get()) c->ChangeTab(0);
        });
    if (frame)
        frame->GetComponent<Button>()->AddSceneListener([panels] {
            PlayClick();
            panels.CloseMenu();
            panels.CloseColors();
            // Frame shows the chooser itself and fills it from the save, so the panel is not
            // activated here.
            if (home::Frame* f = home::Frame::Instance()) f->OpenFrameUIPanel();
        });
    // The menu button's own listener comes from the room; these run before it.
    if (open)
        open->GetComponent<Button>()->AddSceneListener([panels] {
            panels.CloseColors();
            panels.ClosePictures();
        });
}

}  // namespace

// The position is a contract: game i has build index i + 2 and the title kGameTitles[i], and its
// name also selects its menu picture. A new game goes at the end, with those places extended.
const std::vector<std::string>& HomeGameNames() {
    static const std::vector<std::string> names = {"foodCatch", "jumpUp", "skate", "dinghy", "tiles", "jet"};
    return names;
}

// The save holds room colours as positions in this list, and the bought ones too, so new colours
// go at the end; a new order would repaint rooms and change what was paid for. The first-run
// colours 0, 2 and 4 are the cream wall, the light brown floor and the darker brown skirting.
std::vector<Color> RoomPalette() {
    return {{1.00f, 0.93f, 0.80f, 1}, {0.85f, 0.93f, 1.00f, 1}, {0.80f, 0.62f, 0.45f, 1}, {0.75f, 0.90f, 0.75f, 1},
            {0.55f, 0.38f, 0.28f, 1}, {1.00f, 0.82f, 0.86f, 1}, {0.86f, 0.80f, 0.98f, 1}, {0.98f, 0.96f, 0.70f, 1},
            {0.70f, 0.72f, 0.78f, 1}, {0.45f, 0.60f, 0.80f, 1}};
}

// Tap-then-tap care and the keys, over the turtle's touch areas and the room arrows.
void BuildTapCare(Engine& engine) {
    // Find() sees only live objects, and none is live while the scene is being built.
    auto built = [&engine](const std::string& name) -> SceneObject* {
        for (const auto& o : engine.Objects())
            if (o->name == name) return o.get();
        return nullptr;
    };
    auto* care = engine.CreateObject("TapCare").AddComponent<home::TapCare>();
    care->mouth = built("MouthBody");
    care->shell = built("ShellBody");
    care->head = built("HeadBody");
    care->roomLeft = built("RoomLeft");
    care->roomRight = built("RoomRight");
}

void BuildHomeContent(Engine& engine, const HomeFirstScreen& screen) {

    engine.CreateObject("ColorsManager").AddComponent<home::ColorsManager>()->colors = pet::OutfitPalette::Colors();
    engine.CreateObject("Buy").AddComponent<home::Buy>();
    auto* info = engine.CreateObject("StatsInfo").AddComponent<home::StatsInfo>();
    auto* rooms = engine.CreateObject("RoomManager").AddComponent<home::RoomManager>();
    auto* spawner = engine.CreateObject("UISpawner").AddComponent<home::UISpawner>();
    engine.CreateObject("UnlockNewItems").AddComponent<home::UnlockNewItems>()->allOwnedSprite = Art("UI/coin");

    const RoomView view = BuildRooms(engine, *rooms);

    SceneObject& turtleLogic = engine.CreateObject("TurtleFace");
    auto* face = turtleLogic.AddComponent<pet::Turtle>();
    auto* look = turtleLogic.AddComponent<home::TurtleLook>();
    look->catalogueManager = pet::CatalogueManager::Shared();
    BuildTurtle(engine, *face, *look);

    // Made after the turtle, so a press on the item over the shell picks the item.
    SceneObject& itemObject = engine.CreateObject("Item");
    auto* item = itemObject.AddComponent<home::Item>();
    BuildItem(engine, *item);
    rooms->item = &itemObject;

    SceneObject& canvas = ui::MakeCanvas(engine, "HomeCanvas", 1);
    BuildControls(engine, canvas, *rooms, *face);
    BuildPaintRoller(canvas);
    BuildMenu(engine, canvas, *spawner, *rooms);
    HomePanels panels;
    panels.menu = spawner->Panel;
    panels.back = screen.panels;
    // The menu's lists (fridge, shop, a category, the games) close as its close button does.
    if (panels.back)
        if (SceneObject* menu = spawner->Panel.Get()) {
            const HomePanels shared = panels;
            panels.back->Add(*menu, [shared] { shared.CloseMenu(); });
        }
    // The shop's item details sit just under the menu, its note just over it by the balance.
    if (SceneObject* menu = spawner->Panel.Get()) {
        BuildItemDetails(*menu);
        AddMissingCoins(*menu, {0, 345}, 900);
    }
    BuildColorPanel(canvas, panels);
    BuildPictureFrame(engine, *view.room, canvas, panels);
    LinkPanels(canvas, *view.room, panels);
    BuildPopups(canvas, screen, *info);
    BuildTapCare(engine);
}

// Registers the scene builder and the level-up draw as callbacks. The draw is looked up at each
// call rather than stored, so it belongs to the scene then running, and without one the caller
// still gets a routine, one that ends at once.
void InstallHomeContent() {
    SetHomeContentBuilder(BuildHomeContent);
    pet::UIController::SetUnlockRoutine([](SceneObject* panel, Image* newItemImage) -> Routine {
        home::UnlockNewItems* draw = home::UnlockNewItems::Instance();
        if (!draw) return NoUnlock();
        return draw->UnlockNewRandomItem(panel, newItemImage);
    });
}

