/*
 * Builds two showcase scenes in code, making objects, attaching components and setting their
 * fields. Three small components add the moving parts: one runs on frame time, one on taps and one
 * on the world pointer hooks. Several widgets write what was done to them into the save under
 * "demo" keys, where it can be read back. The portrait scene sets the orientation, then builds its
 * world and its UI; the landscape one is a single short function.
 */
#include "DemoScene.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiBuild.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {

// Turns its object and swings a bar's fill, so a glance shows the frame loop is alive.
struct DemoMotion : Component {
    // Both targets are optional and looked up again each frame, so one component serves the star,
    // which sets neither, and the UI, which sets both.
    Ref<Image> bar;
    Ref<UiRect> spinningIcon;
    float speed = 45.0f;
    void OnUpdate() override {
        GetTransform().Rotate(speed * Time::DeltaTime());
        // The sine runs from -1 to 1, so the fill stays within 0 and 1; at game time 0 it is 0.5.
        if (Image* b = bar.Get()) b->SetFillAmount(0.5f + 0.5f * std::sin(Time::GameTime()));
        // This rate is separate from speed, so the icon still turns when speed is 0.
        if (UiRect* r = spinningIcon.Get()) r->Rotate(-30.0f * Time::DeltaTime());
    }
};

// A tap anywhere the UI does not take throws sparks at the pointer.
struct TapSparks : Component {
    void OnUpdate() override {
        // A press that a button or field has taken must not throw sparks as well, so both tests
        // come before any other work.
        if (!Input::GetMouseButtonDown() || Input::PressTakenByUi()) return;
        Camera* cam = Camera::Main();
        // The burst has to sit on this same object; without it, or without a main camera, a tap
        // does nothing.
        auto* burst = Object().GetComponent<ParticleBurst>();
        if (!cam || !burst) return;
        const Vector3 p = cam->ScreenToWorldPoint(Input::MousePosition());
        // The object moves before Play so the burst starts from the tapped point. Depth is set to
        // 0, the plane the other world objects use.
        GetTransform().SetPosition({p.x, p.y, 0});
        burst->Play();
    }
};

// Follows the pointer while held: the world pointer hooks at work. Where it was let go is saved
// (in hundredths of a unit), so a test can tell the drag happened.
struct Draggable : Component {
    // The object's centre jumps to the pointer, as no grab offset is kept.
    void OnPointerDrag(const PointerEvent& e) override {
        if (Camera* cam = Camera::Main()) {
            const Vector3 p = cam->ScreenToWorldPoint({e.screenPosition.x, e.screenPosition.y, 0});
            GetTransform().SetPosition({p.x, p.y, 0});
        }
    }
    void OnPointerUp(const PointerEvent&) override {
        // Rounds to the nearest hundredth instead of cutting off: an x of 1.239 becomes 123.9 and
        // is saved as 124. Nothing here checks for movement, so a plain press and release saves
        // the position too.
        SaveStore::Current().SetInt("demoTurtleX", static_cast<int>(std::lround(GetTransform().Position().x * 100)));
    }
};

void BuildWorld(Engine& engine) {
    Camera::MakeMain(engine, {0.62f, 0.83f, 0.93f, 1});

    SceneObject& turtle = engine.CreateObject("Turtle");
    // If the turtle is released at this starting x of -0.6, the saved value is -60.
    turtle.transform.SetPosition({-0.6f, -2.2f, 0});
    turtle.transform.SetLocalScale({1.6f, 1.6f, 1});
    turtle.AddComponent<SpriteRenderer>(Resources::LoadSpriteOrPlaceholder("Demo/turtle"), 1);
    // The world picker finds objects by their enabled collider, so Draggable gets its pointer
    // events only while this is present.
    turtle.AddComponent<BoxCollider>(Vector2{1.8f, 1.4f});
    turtle.AddComponent<Draggable>();

    // The same sprite mirrored by a negative scale, half transparent, behind the first.
    SceneObject& mirror = engine.CreateObject("TurtleMirror");
    mirror.transform.SetPosition({1.4f, -2.8f, 0});
    mirror.transform.SetLocalScale({-1.0f, 1.0f, 1});
    auto* ghost = mirror.AddComponent<SpriteRenderer>(Resources::LoadSpriteOrPlaceholder("Demo/turtle"), 0);
    ghost->color = {1, 1, 1, 0.5f};

    SceneObject& star = engine.CreateObject("Star");
    star.transform.SetPosition({1.8f, -0.9f, 0});
    star.AddComponent<SpriteRenderer>(Resources::LoadSpriteOrPlaceholder("Demo/star"), 2);
    // Keeps the default speed and no targets, so the star simply turns itself.
    star.AddComponent<DemoMotion>();

    SceneObject& missing = engine.CreateObject("MissingArt");
    missing.transform.SetPosition({0.0f, 4.0f, 0});
    missing.transform.SetLocalScale({0.5f, 0.5f, 1});
    // What any missing picture looks like on screen.
    missing.AddComponent<SpriteRenderer>(Resources::Placeholder(), 2);

    SceneObject& sparks = engine.CreateObject("Sparks");
    auto* burst = sparks.AddComponent<ParticleBurst>();
    burst->sprite = Resources::LoadSprite("Demo/star");
    burst->count = 16;
    burst->size = 0.25f;
    burst->gravity = 4.0f;
    // Added to the object that holds the burst, because TapSparks looks for it there and moves
    // that object to the tap.
    sparks.AddComponent<TapSparks>();
}

void BuildUi(Engine& engine) {
    // A canvas of its own at order -1 keeps the ground behind the widgets of the main canvas,
    // which is at 0.
    SceneObject& back = ui::MakeCanvas(engine, "BackCanvas", -1);
    SceneObject& ground = ui::MakeImage(back, "Ground", {0, 0}, {0, 420}, nullptr, {0.55f, 0.76f, 0.42f, 1});
    UiRect* g = ground.GetComponent<UiRect>();
    // The anchors span the bottom edge from corner to corner, so the width of 0 given above adds
    // nothing to the full canvas width. With the pivot at the bottom, the 420 of height grows
    // upward.
    g->anchorMin = {0, 0};
    g->anchorMax = {1, 0};
    g->pivot = {0.5f, 0};

    SceneObject& canvas = ui::MakeCanvas(engine, "Canvas", 0);
    auto clickSound = canvas.AddComponent<AudioSource>();
    clickSound->clip = AudioClip::Load("Sounds/click");

    SceneObject& title = ui::MakeText(canvas, "Title", {0, -90}, {1000, 120}, "Turtle Pet · zażółć gęślą jaźń", 58,
                                      {0.1f, 0.25f, 0.1f, 1});
    UiRect* t = title.GetComponent<UiRect>();
    // Both anchors sit at the top centre, so the -90 above counts down from the top edge on any
    // screen height.
    t->anchorMin = t->anchorMax = {0.5f, 1};

    // A button whose clicks are counted in the save.
    SceneObject& play = ui::MakeButton(canvas, "PlayButton", {-250, 640}, {420, 150}, "Clicks: 0",
                                       Resources::LoadSpriteOrPlaceholder("Demo/button"));
    play.GetComponentInChildren<Text>()->color = Color::White();
    Ref<Text> playLabel = play.GetComponentInChildren<Text>();
    // The listener holds Refs, not raw pointers, and checks each before use, so a label or sound
    // that has gone is skipped while the click is still counted. The count comes from the save
    // each time: a stored 4 becomes 5 and the label reads "Clicks: 5".
    play.GetComponent<Button>()->AddSceneListener([playLabel, clickSound = Ref<AudioSource>(clickSound)] {
        SaveStore& save = SaveStore::Current();
        const int clicks = save.GetInt("demoClicks") + 1;
        save.SetInt("demoClicks", clicks);
        if (Text* l = playLabel.Get()) l->text = "Clicks: " + std::to_string(clicks);
        if (AudioSource* s = clickSound.Get()) s->Play();
    });

    SceneObject& locked = ui::MakeButton(canvas, "LockedButton", {250, 640}, {420, 150}, "Locked",
                                         Resources::LoadSpriteOrPlaceholder("Demo/button"), {0.6f, 0.6f, 0.6f, 1});
    locked.GetComponent<Button>()->interactable = false;

    // A need bar: a filled image over a dark frame.
    SceneObject& frame = ui::MakeImage(canvas, "HungerFrame", {0, 470}, {860, 60}, nullptr, {0.2f, 0.2f, 0.2f, 0.6f});
    SceneObject& bar = ui::MakeImage(frame, "HungerBar", {0, 0}, {0, 0}, Resources::LoadSpriteOrPlaceholder("Demo/bar"));
    // An inset of 6 on each side leaves a bar of 848 by 48 inside the 860 by 60 frame.
    bar.GetComponent<UiRect>()->Stretch(6, 6, 6, 6);
    Image* fill = bar.GetComponent<Image>();
    // The fill amount that DemoMotion swings needs the filled type to show.
    fill->type = Image::Type::Filled;

    SceneObject& name = ui::MakeTextInput(canvas, "NameInput", {0, 330}, {860, 100}, "Your turtle's name");
    // Saved once editing ends, not on each keystroke.
    name.GetComponent<TextInput>()->onEndEdit.push_back([](const std::string& v) { SaveStore::Current().SetString("demoName", v); });
    SceneObject& pass = ui::MakeTextInput(canvas, "PasswordInput", {0, 210}, {860, 100}, "Password", true);
    // Only the length goes into the save, not the text. It counts bytes, so a letter that takes
    // two bytes in UTF-8 adds 2.
    pass.GetComponent<TextInput>()->onValueChanged.push_back(
        [](const std::string& v) { SaveStore::Current().SetInt("demoPasswordLength", static_cast<int>(v.size())); });

    // A grid of the food category sprites, three to a row, on a panel.
    SceneObject& panel = ui::MakeImage(canvas, "FoodPanel", {-250, -120}, {440, 440}, Resources::LoadSpriteOrPlaceholder("Demo/panel"));
    // Three cells of 120, two gaps of 15 and two paddings of 20 make 430, which fits the panel's
    // 440.
    auto* grid = panel.AddComponent<GridLayout>();
    grid->cellSize = {120, 120};
    grid->spacing = {15, 15};
    grid->fixedColumnCount = 3;
    grid->padding = {20, 20, 20, 20};
    const auto foods = Resources::LoadAllSprites("Buttons/FoodCategory");
    for (int i = 0; i < 9; ++i) {
        // Sprites repeat when there are fewer than nine: with four, cell 5 shows sprite 1. The
        // empty test must come first, since a remainder by a size of 0 is undefined.
        SceneObject& cell = ui::MakeButton(panel, "Food " + std::to_string(i), {0, 0}, {120, 120}, "",
                                           foods.empty() ? nullptr : foods[static_cast<std::size_t>(i) % foods.size()]);
        cell.GetComponent<Image>()->preserveAspect = true;
    }

    // A scrolled, masked list of buttons.
    SceneObject& view = ui::MakeScrollView(canvas, "ShopList", {250, -120}, {420, 440});
    view.GetComponent<RectMask>()->padding = {6, 6, 6, 6};
    ScrollView* scroll = view.GetComponent<ScrollView>();
    // Items go into the scrolled content, not the view, which only masks them.
    SceneObject& content = scroll->content->Object();
    auto* list = content.AddComponent<ListLayout>();
    list->spacing = 10;
    list->padding = {10, 10, 10, 10};
    // The content grows with its items: twelve of 90, eleven gaps of 10 and two paddings of 10
    // come to 1210, well over the view's 440, so there is something to scroll.
    list->fitContent = true;
    for (int i = 0; i < 12; ++i) {
        SceneObject& item = ui::MakeButton(content, "ListItem " + std::to_string(i), {0, 0}, {0, 90}, "Item " + std::to_string(i),
                                           nullptr, i % 2 ? Color{0.95f, 0.9f, 0.75f, 1} : Color{0.85f, 0.95f, 0.8f, 1});
        // The index is captured by value, so each button keeps its own number from 0 to 11 after
        // the loop ends.
        item.GetComponent<Button>()->AddSceneListener([i] { SaveStore::Current().SetInt("demoLastListItem", i); });
    }

    // A rotated, scaled icon whose rotation adds up each frame.
    SceneObject& icon = ui::MakeImage(canvas, "SpinningIcon", {380, -470}, {140, 140}, Resources::LoadSpriteOrPlaceholder("Demo/star"));
    icon.GetComponent<UiRect>()->localScale = {1.2f, 1.2f, 1};
    SceneObject& motion = engine.CreateObject("UiMotion");
    DemoMotion* m = motion.AddComponent<DemoMotion>();
    // This object exists only to drive the bar and the icon, so its own turning is switched off.
    m->speed = 0;
    m->bar = fill;
    m->spinningIcon = icon.GetComponent<UiRect>();

    SceneObject& hint = ui::MakeText(canvas, "Hint", {0, 90}, {1000, 140},
                                     "Tap the sky for sparks. Esc goes back.", 40, {0.1f, 0.2f, 0.1f, 1});
    UiRect* h = hint.GetComponent<UiRect>();
    h->anchorMin = h->anchorMax = {0.5f, 0};
}

}  // namespace

void BuildDemoScene(Engine& engine) {
    // Set explicitly, because the landscape scene leaves the window turned.
    Screen::SetOrientation(ScreenOrientation::Portrait);
    BuildWorld(engine);
    BuildUi(engine);
}

void BuildLandscapeDemoScene(Engine& engine) {
    // The window turns for this scene and stays turned until a scene asks otherwise.
    Screen::SetOrientation(ScreenOrientation::Landscape);
    Camera::MakeMain(engine, {0.98f, 0.85f, 0.55f, 1});
    engine.CreateObject("Turtle").AddComponent<SpriteRenderer>(Resources::LoadSpriteOrPlaceholder("Demo/turtle"));

    SceneObject& canvas = ui::MakeCanvas(engine, "Canvas");
    SceneObject& title = ui::MakeText(canvas, "Title", {0, -80}, {1200, 100}, "Landscape: Esc or the button goes back", 50);
    ui::Anchor(title, {0.5f, 1});
    SceneObject& back = ui::MakeButton(canvas, "BackButton", {0, -380}, {360, 120}, "Back",
                                       Resources::LoadSpriteOrPlaceholder("Demo/button"));
    // The engine is captured by reference and must outlive the button. Index 0 is the home scene
    // in the scene table.
    back.GetComponent<Button>()->AddSceneListener([&engine] { engine.LoadScene(0); });
}
