/*
 * Builds the whole catching game in code, in two stages. BuildWorld makes the manager, camera,
 * feedback, turtle, floor and spawners, and returns pointers to the ones the screen needs. BuildUi
 * then makes the counters, banner, start hint and run panels, and ties the counters and banner
 * back to the feedback object. It uses the manager and feedback without a null check, so the world
 * has to be built first. Falling items are not made here: FoodSpawn receives templates that
 * describe them.
 */
#include "minigames/foodcatch/FoodCatchScene.h"

#include "minigames/foodcatch/CatchFeedback.h"
#include "minigames/foodcatch/DeadZone.h"
#include "minigames/foodcatch/FoodSpawn.h"
#include "minigames/foodcatch/Spawner.h"
#include "minigames/foodcatch/Turtle.h"
#include "minigames/runs/MinigamesManager.h"
#include "minigames/runs/RunPanels.h"
#include "pet/TurtleOutfit.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerDispatch.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuild.h"

#include <string>

using namespace engine;

namespace FoodCatch {
namespace {

SpritePtr Art(const char* name) { return Resources::LoadSpriteOrPlaceholder(std::string("Minigames/FoodCatch/") + name); }
// The run panels and buttons are the minigames' common ones.
SpritePtr PanelArt(const char* name) { return Resources::LoadSpriteOrPlaceholder(std::string("Minigames/JumpUp/") + name); }
SpritePtr CoinArt() { return Resources::LoadSpriteOrPlaceholder("JumpUp/coin"); }
// Art copies the name into a string of its own while the joined one still exists, so handing over
// c_str() leaves no dangling pointer.
SpritePtr TurtleArt(const char* part) { return Art((std::string("Turtle/") + part).c_str()); }

// The turtle's painted layers sit under its face and bowl, its hands and wear slots over them,
// and the catches' crumbs and sparkles over all of it.
constexpr int kFaceOrder = 6;
// From back to front the orders are kitchen -10, falling items 2, painted parts 3 to 5, face 6,
// hands 7, wear slots from 8, effects 12. Items therefore pass behind the turtle.
constexpr int kEffectsOrder = 12;

// No hat: the bowl is held where it would sit.
constexpr pet::TurtleOutfit::Slot kWearSlots[] = {{"scarf", {0.0f, -0.26f, 0.0f}, 0.34f},
                                   {"shield", {-0.37f, -0.35f, 0.0f}, 0.26f},
                                   {"teddy", {0.35f, -0.4f, 0.0f}, 0.25f},
                                   {"glasses", {0.0f, 0.05f, 0.0f}, 0.44f}};

// The fridge's foods, the ones that can be caught in the air (no drinks).
std::vector<SpritePtr> FridgeFoods() {
    // The categories are flattened into one list, so FoodSpawn gets the pictures without knowing
    // which category each came from.
    std::vector<SpritePtr> out;
    for (const char* category : {"fruit", "vege", "bread", "burito", "cake", "candy", "chocolate", "lolipop"})
        for (SpritePtr& s : Resources::LoadAllSprites(std::string("Items/") + category)) out.push_back(std::move(s));
    return out;
}

// The hint goes as soon as the run starts.
struct StartHint : Component {
    Ref<MinigamesManager> manager;
    // The script sits on the hint itself, so switching its object off takes the texts and the
    // ranking button, its children, away too.
    void OnUpdate() override {
        if (MinigamesManager* m = manager.Get(); m && m->gameStarted) Object().SetActive(false);
    }
};

// Describes a food or soap item. The name is more than a label: DeadZone recognises items by
// "Food", "Soap" and "Coin", so a renamed item would fall through the floor. Scale and radius are
// captured by value because the function that builds the object runs after this one has returned.
Template ItemTemplate(const char* name, float scale, float radius) {
    return {name, [scale, radius](SceneObject& o) {
                o.transform.SetLocalPosition({0.0f, 8.0f, 0.0f});
                o.transform.SetLocalScale({scale, scale, 1.0f});
                // No picture yet: the food and soap pictures go to FoodSpawn as separate lists.
                o.AddComponent<SpriteRenderer>(nullptr, 2);
                auto* body = o.AddComponent<Body>();
                body->SetGravityScale(Tuning::kGravityScale);
                // Items pass through each other and the turtle; only their touches count.
                o.AddComponent<CircleCollider>(radius)->SetTrigger(true);
            }};
}

// Unlike food and soap, a coin has a single picture, so it is set here, and it keeps its natural
// scale.
Template CoinTemplate() {
    return {"Coin", [](SceneObject& o) {
                o.transform.SetLocalPosition({0.0f, 8.0f, 0.0f});
                o.AddComponent<SpriteRenderer>(CoinArt(), 2);
                o.AddComponent<Body>()->SetGravityScale(Tuning::kGravityScale);
                o.AddComponent<CircleCollider>(Tuning::kCoinRadius)->SetTrigger(true);
            }};
}

// Sets the values the bursts share on a new child of the parent. The caller gets the component
// back and can override them, as the crumbs do with their size and the bubbles with their gravity.
ParticleBurst& Burst(SceneObject& parent, const char* name, SpritePtr sprite, Color color, int count) {
    auto* b = parent.CreateChild(name).AddComponent<ParticleBurst>();
    b->sprite = std::move(sprite);
    b->color = color;
    b->count = count;
    b->size = 0.22f;
    b->minSpeed = 1.5f;
    b->maxSpeed = 3.5f;
    b->gravity = 4.0f;
    b->sortingOrder = kEffectsOrder;
    return *b;
}

// Carries pointers from BuildWorld to BuildUi. It owns nothing: the objects belong to the engine.
struct World {
    MinigamesManager* manager = nullptr;
    CatchFeedback* feedback = nullptr;
    SceneObject* feedbackObject = nullptr;
};

World BuildWorld(Engine& engine) {
    World w;
    PhysicsWorld::Of(engine);

    // Made first because the turtle and FoodSpawn below are both given a pointer to the manager.
    SceneObject& managerObject = engine.CreateObject("MinigamesManager");
    w.manager = managerObject.AddComponent<MinigamesManager>();
    w.manager->gameName = "FoodCatch";

    Camera::MakeMain(engine, {0.98f, 0.91f, 0.78f, 1.0f}, Tuning::kCameraSize);

    SceneObject& kitchen = engine.CreateObject("Kitchen");
    kitchen.AddComponent<SpriteRenderer>(Art("kitchen"), -10);

    SceneObject& effects = engine.CreateObject("CatchFeedback");
    w.feedback = effects.AddComponent<CatchFeedback>();
    w.feedbackObject = &effects;
    // Effects are indexed by Kind, the same way CatchFeedback::Caught looks them up, so a new kind
    // also needs a larger array.
    CatchFeedback::Effect& food = w.feedback->effects[static_cast<std::size_t>(CatchFeedback::Kind::Food)];
    food.sound = &AudioSource::AddChild(effects, "FoodSound", "Sounds/catch");
    ParticleBurst& crumbs = Burst(effects, "Crumbs", Art("crumb"), Color::White(), 14);
    crumbs.size = 0.3f;
    food.burst = &crumbs;
    CatchFeedback::Effect& soap = w.feedback->effects[static_cast<std::size_t>(CatchFeedback::Kind::Soap)];
    soap.sound = &AudioSource::AddChild(effects, "SoapSound", "Sounds/soapSplash");
    ParticleBurst& bubbles = Burst(effects, "Bubbles", Art("bubble"), Color::White(), 24);
    bubbles.size = 0.4f;
    bubbles.gravity = -1.5f;  // soap bubbles drift up
    bubbles.maxLifetime = 1.4f;
    soap.burst = &bubbles;
    CatchFeedback::Effect& coin = w.feedback->effects[static_cast<std::size_t>(CatchFeedback::Kind::Coin)];
    coin.sound = &AudioSource::AddChild(effects, "CoinSound", "Sounds/coin");
    coin.burst = &Burst(effects, "Sparkles", Art("sparkle"), Color::White(), 12);
    w.feedback->waveSound = &AudioSource::AddChild(effects, "WaveSound", "Sounds/coinWave");

    SceneObject& turtle = engine.CreateObject("Turtle");
    turtle.tag = "Player";
    turtle.transform.SetPosition({0.0f, Tuning::kTurtleY, 0.0f});
    turtle.AddComponent<SpriteRenderer>(Art("turtle"), kFaceOrder);
    auto* outfit = turtle.AddComponent<pet::TurtleOutfit>();
    // Starts at 3, so legs, shell and head take 3, 4 and 5, just under the face at 6. A fourth
    // part in this list would land on the face's own order.
    int order = kFaceOrder - 3;
    for (const char* part : {"legs", "shell", "head"}) outfit->AddPart(turtle, part, TurtleArt(part), order++);
    // The hands grip the bowl's rim from in front; they are the arms' own skin, so they carry the
    // legs' name and take the legs' colour.
    outfit->AddPart(turtle, "legs", TurtleArt("hands"), kFaceOrder + 1);
    outfit->AddSlots(turtle, kWearSlots, kFaceOrder + 2);
    // Moved by the finger, not by forces: a kinematic body still meets the falling items.
    turtle.AddComponent<Body>()->SetType(BodyType::Kinematic);
    // The catching area is set apart from the pictures by its own size and offset, so changing the
    // art does not change what counts as a catch.
    auto* catchBox = turtle.AddComponent<BoxCollider>(Vector2{Tuning::kTurtleCatchWidth, Tuning::kTurtleCatchHeight});
    catchBox->SetOffset({0.0f, Tuning::kTurtleCatchOffsetY});
    catchBox->SetTrigger(true);
    auto* catcher = turtle.AddComponent<Turtle>();
    catcher->manager = w.manager;
    catcher->feedback = w.feedback;
    // The same constant as the turtle's starting height above, so the two have to change together.
    catcher->height = Tuning::kTurtleY;
    catcher->edgeMargin = Tuning::kTurtleHalfWidth;
    catcher->keyStep = Tuning::kKeyStep;
    w.manager->turtle = &turtle;

    // A finger anywhere on the play area holds the turtle; the UI takes its own presses first.
    Ref<SceneObject> turtleRef(&turtle);
    // The picker ignores where the press was and answers with the turtle every time. It holds a
    // Ref instead of a plain reference because the turtle can be gone while presses still arrive.
    if (auto* pointer = engine.GetSubsystem<PointerDispatch>())
        pointer->SetPicker([turtleRef](Vector2) { return turtleRef.Get(); });

    SceneObject& floor = engine.CreateObject("DeadZone");
    floor.transform.SetPosition({0.0f, Tuning::kFloorY, 0.0f});
    // A trigger, so items are reported to DeadZone without landing or bouncing. It is 20 units
    // wide to stretch well past the turtle's reach on both sides.
    floor.AddComponent<BoxCollider>(Vector2{20.0f, 1.0f})->SetTrigger(true);
    floor.AddComponent<DeadZone>();

    // Neither object is given a position here; both are handed to FoodSpawn as its reference
    // points.
    SceneObject& spawnPoint = engine.CreateObject("SpawnPoint");
    SceneObject& spawnWave = engine.CreateObject("SpawnWave");

    SceneObject& spawnObject = engine.CreateObject("FoodSpawn");
    auto* spawn = spawnObject.AddComponent<FoodSpawn>();
    spawn->manager = w.manager;
    spawn->feedback = w.feedback;
    spawn->spawnpoint = &spawnPoint;
    spawn->spawnwave = &spawnWave;
    // The order is food, soap, coin, and pooledCopies below lists its sizes in the same order.
    // Reorder or extend both together.
    spawn->ItemToSpawn = {ItemTemplate("Food", Tuning::kFoodScale, Tuning::kFoodRadius),
                          ItemTemplate("Soap", Tuning::kSoapScale, Tuning::kSoapRadius), CoinTemplate()};
    spawn->FoodSprites = FridgeFoods();
    spawn->SoapSprites = Resources::LoadAllSprites("Items/soap");
    spawn->Coin = CoinArt();
    spawn->pooledCopies = {Tuning::kPooledFood, Tuning::kPooledSoap, Tuning::kPooledCoins};

    SceneObject& spawnerObject = engine.CreateObject("Spawner");
    // The recipe sets only a tag, with no renderer, body or collider.
    spawnerObject.AddComponent<Spawner>()->bulletTemplate = {"Bullet", [](SceneObject& o) { o.tag = "Bullet"; }};
    return w;
}

void BuildUi(Engine& engine, const World& w) {
    MinigamesManager& m = *w.manager;
    SceneObject& canvas = ui::MakeCanvas(engine, "Canvas", 0);
    const Color ink{0.16f, 0.10f, 0.05f, 1.0f};

    // --- during the run: a band at the top, away from the falling items' way in
    SceneObject& band = ui::MakeImage(canvas, "ScoreBand", {0, -90}, {1080, 180}, nullptr, {0.36f, 0.23f, 0.18f, 0.55f});
    // Anchored to the middle of the top edge: with its centre 90 below and a height of 180, the
    // band runs from the edge down to 180.
    ui::Anchor(band, {0.5f, 1.0f});
    // Decoration must let presses through. The UI is asked before the turtle's picker, so a band
    // that took them would stop the finger from holding the turtle there.
    band.GetComponent<Image>()->raycastTarget = false;
    SceneObject& score = ui::MakeText(canvas, "ScoreText", {0, -90}, {500, 140}, "0", 110, Color::White());
    ui::Anchor(score, {0.5f, 1.0f});
    SceneObject& coinIcon = ui::MakeImage(canvas, "CoinIcon", {80, -90}, {90, 90}, CoinArt());
    ui::Anchor(coinIcon, {0.0f, 1.0f});
    coinIcon.GetComponent<Image>()->raycastTarget = false;
    SceneObject& coins = ui::MakeText(canvas, "MoneyText", {230, -90}, {200, 100}, "0", 70, Color::White());
    ui::Anchor(coins, {0.0f, 1.0f});
    // The icon spans 35 to 125 and this text starts at 230 - 100 = 130. Left alignment keeps the
    // number beside the icon as it gains digits.
    coins.GetComponent<Text>()->alignment = TextAlign::Left;

    SceneObject& banner = ui::MakeImage(canvas, "CoinWaveBanner", {0, 520}, {760, 130}, nullptr, {0.95f, 0.66f, 0.1f, 0.9f});
    banner.GetComponent<Image>()->raycastTarget = false;
    ui::Localize(ui::MakeText(banner, "CoinWaveText", {0, 0}, {740, 120}, "", 72, Color::White()), "minigames.foodcatch.wave");
    // Stays hidden until CatchFeedback::CoinWave shows it; the feedback's own countdown hides it
    // again.
    banner.SetActive(false);

    // Above the turtle, clear of it, so a press on the ranking button never grabs the turtle.
    SceneObject& hint = ui::MakeImage(canvas, "StartHint", {0, 80}, {960, 400}, nullptr, {0.36f, 0.23f, 0.18f, 0.7f});
    // Only the ranking button inside the hint takes presses; a drag that starts on the rest of the
    // panel still reaches the turtle.
    hint.GetComponent<Image>()->raycastTarget = false;
    ui::Localize(ui::MakeText(hint, "HintText", {0, 110}, {920, 90}, "", 60, Color::White()), "minigames.foodcatch.hint.drag");
    ui::Localize(ui::MakeText(hint, "HintSoap", {0, 20}, {920, 80}, "", 52, Color::White()), "minigames.foodcatch.hint.soap");
    // Centred at -120 and 120 high, the button covers -180 to -60. That clears the soap line,
    // which ends at -20, and stays inside the panel's lower edge at -200.
    SceneObject& startRanking = ui::Localize(
        ui::MakeButton(hint, "StartRankingButton", {0, -120}, {560, 120}, "", PanelArt("button")), "minigames.button.rankings");
    LabelOf(startRanking).color = Color::White();
    LabelOf(startRanking).fontSize = 40;
    hint.AddComponent<StartHint>()->manager = &m;

    // Comes after the counters and the ranking button, since Build is handed pointers to them.
    RunPanels panels = RunPanels::Build(canvas, m,
                                        {.panel = PanelArt("panel"),
                                         .button = PanelArt("button"),
                                         .ink = ink,
                                         .jackpotBack = {0.2f, 0.1f, 0.3f, 0.9f},
                                         .rankingLabelSize = 36,
                                         .rankingTitleKey = "minigames.foodcatch.ranking.title"},
                                        {.score = score.GetComponent<Text>(),
                                         .money = coins.GetComponent<Text>(),
                                         .startRanking = startRanking.GetComponent<Button>()});
    // Food pops the score and coins pop the coin count. Soap gets no counter; its empty Ref makes
    // CatchFeedback::OnUpdate skip it.
    w.feedback->effects[static_cast<std::size_t>(CatchFeedback::Kind::Food)].pop = score.GetComponent<UiRect>();
    w.feedback->effects[static_cast<std::size_t>(CatchFeedback::Kind::Coin)].pop = coins.GetComponent<UiRect>();
    w.feedback->waveBanner = &banner;
    // The panel has to start hidden, or it would cover the run from the first frame.
    panels.gameOver->SetActive(false);
}

}  // namespace
}  // namespace FoodCatch

// The World value lasts only for this call; what stays behind are the engine's objects and the
// links made between them.
void BuildFoodCatchScene(Engine& engine) {
    FoodCatch::World w = FoodCatch::BuildWorld(engine);
    FoodCatch::BuildUi(engine, w);
}
