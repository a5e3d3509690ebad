#include "minigames/skate/SkateScene.h"

#include "minigames/runs/RunAds.h"
#include "minigames/runs/RunPanels.h"
#include "minigames/skate/Coin.h"
#include "minigames/skate/CoinsSpawn.h"
#include "minigames/skate/Manager.h"
#include "minigames/skate/SkateTile.h"
#include "minigames/skate/SkateTileSpawn.h"
#include "minigames/skate/TurtleSkate.h"
#include "pet/TurtleOutfit.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBuild.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace engine;

namespace Skate {
namespace {

SpritePtr Art(const char* name) { return Resources::LoadSpriteOrPlaceholder(std::string("Minigames/Skate/") + name); }
SpritePtr SharedArt(const char* name) { return Resources::LoadSpriteOrPlaceholder(std::string("JumpUp/") + name); }
// The part is added to the skate folder's path, so "shell" loads Minigames/Skate/Turtle/shell.
SpritePtr TurtleArt(const char* part) { return Art((std::string("Turtle/") + part).c_str()); }

// The board, then the turtle's painted layers, its face and its wear slots, one order each; a
// coin's sparkle shows over all of them.
constexpr int kBoardOrder = 5;
// Must stay above the last wear slot: the board has 5, the four parts 6 to 9, the face 10 and the
// five slots start at 11.
constexpr int kSparkleOrder = 20;

// Sized to the small side-on head, which is at the right, facing the way the turtle rides.
constexpr pet::TurtleOutfit::Slot kWearSlots[] = {{"scarf", {0.39f, 0.06f, 0.0f}, 0.23f},
                                   {"shield", {-0.15f, 0.08f, 0.0f}, 0.3f},
                                   {"teddy", {0.3f, -0.04f, 0.0f}, 0.2f},
                                   {"glasses", {0.53f, 0.32f, 0.0f}, 0.29f},
                                   {"hat", {0.49f, 0.4f, 0.0f}, 0.24f}};

// The player's hands on the run: the on-screen Jump and Down show while a run is on, and on a
// desktop Space or Up jumps and Down drops; before the run Space or Return starts it.
struct Controls : Component {
    Ref<Manager> manager;
    Ref<TurtleSkate> turtle;
    std::array<Ref<SceneObject>, 2> pads;  // Jump and Down
    void OnUpdate() override {
        Manager* m = manager.Get();
        const bool on = m && m->gameStarted;
        // Runs before the early return below, so the pads also disappear when a run ends.
        // SetActive is called just when the state changes.
        for (auto& p : pads)
            if (SceneObject* o = p.Get(); o && o->ActiveSelf() != on) o->SetActive(on);
        if (!on) {
            // Over() keeps these keys from starting another run behind the scoreboard. The return
            // that follows keeps the Space that starts the run from also being read as a jump in
            // this frame.
            if (m && !m->Over() && (Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Return))) m->StartGame();
            return;
        }
        TurtleSkate* t = turtle.Get();
        if (!t) return;
        if (Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Up)) t->Jump();
        if (Input::GetKeyDown(Key::Down)) t->Down();
    }
};

// Hills and houses slide by slower than the road, the hills slowest, so the world has depth.
// Each layer is two pictures side by side that take turns.
struct Parallax : Component {
    // `factor` is the share of the road's scroll speed the layer moves at. `width` is the width of
    // one picture in world units and also the distance between the two.
    struct Layer {
        std::array<Ref<SceneObject>, 2> parts;
        float factor = 0.0f;
        float width = 0.0f;
    };
    std::vector<Layer> layers;
    Ref<Manager> manager;
    void OnUpdate() override {
        const Manager* m = manager.Get();
        // Worked out anew each frame, so the backdrop follows the current score, while a coin
        // keeps the speed it came in with. Without a manager the speed for score 0 is used.
        const float speed = ScrollSpeed(m ? m->score : 0.0f);
        for (Layer& l : layers)
            for (auto& ref : l.parts) {
                SceneObject* o = ref.Get();
                if (!o) continue;
                Vector3 p = o->transform.Position();
                p.x -= speed * l.factor * Time::DeltaTime();
                // Moves the picture by two widths rather than to a fixed place, which keeps the
                // overshoot and so the spacing. With a width of 20, a picture at -20.1 goes to
                // 19.9 while its partner stands at -0.1.
                if (p.x <= -l.width) p.x += 2.0f * l.width;
                o->transform.SetPosition(p);
            }
    }
};

// What the player sees and hears of the rules: a chime and a sparkle at the turtle for a coin,
// a tick and a pop of the score for a point, a thud and a flash for the end. It only watches
// the run manager, so the rules stay free of it. The flash fades in real seconds, as game time
// has stopped by then.
struct Feedback : Component {
    Ref<Manager> manager;
    Ref<SceneObject> turtle;
    Ref<ParticleBurst> sparkle;
    Ref<AudioSource> coinSound, pointSound, endSound;
    Ref<Text> scoreText;
    Ref<Image> flash;
    // The score and coins seen in the last frame; a rise against them is what counts as an event.
    float lastScore = 0.0f;
    int lastCoins = 0;
    // Set at the first frame that finds the run over, so the end's sound and flash come once
    // although Over() stays true.
    bool ended = false;
    float pop = 0.0f;
    float flashLeft = 0.0f;
    // The score text's own size, with 0 meaning not read yet.
    float baseFont = 0.0f;
    void OnUpdate() override {
        Manager* m = manager.Get();
        if (!m) return;
        // Several coins taken within one frame give a single chime. A rise while no run is on
        // stays silent, and as lastCoins is updated regardless, it is not made up for later.
        if (m->Coins > lastCoins && m->gameStarted) {
            if (AudioSource* s = coinSound.Get()) s->Play();
            if (ParticleBurst* b = sparkle.Get()) {
                // The burst is an object of its own and does not follow the turtle, so it has to
                // be moved there before it plays.
                if (SceneObject* t = turtle.Get()) b->GetTransform().SetPosition(t->transform.Position());
                b->Play();
            }
        }
        lastCoins = m->Coins;
        if (m->score > lastScore) {
            if (AudioSource* s = pointSound.Get()) s->Play();
            // The seconds left of the pop, which also set its strength: 0.25 makes the text at
            // most 1 + 0.8 * 0.25 = 1.2 times its size, so 96 grows to about 115 and shrinks back
            // within a quarter of a second.
            pop = 0.25f;
        }
        lastScore = m->score;
        if (m->Over() && !ended) {
            ended = true;
            if (AudioSource* s = endSound.Get()) s->Play();
            flashLeft = 0.5f;
        }
        const float dt = Time::UnscaledDeltaTime();
        if (Text* t = scoreText.Get()) {
            // Read once, before the first scaling below. Taking the current size each time would
            // make one pop build on another.
            if (baseFont == 0.0f) baseFont = t->fontSize;
            pop = std::max(0.0f, pop - dt);
            t->fontSize = baseFont * (1.0f + 0.8f * pop);
        }
        if (Image* f = flash.Get()) {
            flashLeft = std::max(0.0f, flashLeft - dt);
            // The seconds left serve directly as the opacity: the flash starts near 0.5, stands at
            // 0.3 after 0.2 seconds and is switched off at 0.
            f->color.a = flashLeft;
            f->Object().SetActive(flashLeft > 0.0f);
        }
    }
};

Template TileTemplate() {
    return {"Block", [](SceneObject& o) {
                o.AddComponent<SpriteRenderer>(Art("block"), 2);
                // Left solid, unlike the coin's trigger, so the turtle's box can land on a tile
                // and ride it.
                o.AddComponent<BoxCollider>(Vector2{Tuning::kTileSize, Tuning::kTileSize});
                o.AddComponent<SkateTile>();
            }};
}

Template CoinTemplate() {
    return {"Coin", [](SceneObject& o) {
                o.AddComponent<SpriteRenderer>(SharedArt("coin"), 3);
                // A trigger reports the touch without pushing back, so coins do not slow the
                // turtle, and Coin::OnTriggerEnter depends on it to notice the DeleteBlock.
                o.AddComponent<CircleCollider>(Tuning::kCoinRadius)->SetTrigger(true);
                o.AddComponent<Coin>();
            }};
}

// Plain pointers that only carry BuildWorld's results over to BuildUi; whatever outlives the
// building stores them as Refs.
struct World {
    Manager* manager = nullptr;
    TurtleSkate* turtle = nullptr;
    SceneObject* turtleObject = nullptr;
};

// A fixed box with no picture. The name is more than a label: Coin recognises the block that
// removes it by the name "DeleteBlock".
SceneObject& Solid(Engine& engine, const char* name, Vector2 centre, Vector2 size) {
    SceneObject& o = engine.CreateObject(name);
    o.transform.SetPosition({centre.x, centre.y, 0.0f});
    o.AddComponent<BoxCollider>(size);
    return o;
}

World BuildWorld(Engine& engine) {
    World w;
    PhysicsWorld::Of(engine);

    SceneObject& managerObject = engine.CreateObject("Manager");
    w.manager = managerObject.AddComponent<Manager>();
    w.manager->higscoreBoardName = "Skate";

    Camera::MakeMain(engine, {0.56f, 0.84f, 0.97f, 1.0f}, Tuning::kCameraSize);

    // The backdrop: sun, far hills and the houses along the road, behind everything that plays.
    SceneObject& sun = engine.CreateObject("Sun");
    // The sun is not part of a parallax layer and so stands still.
    sun.transform.SetPosition({6.5f, 3.4f, 0.0f});
    sun.AddComponent<SpriteRenderer>(Art("sun"), -10);
    auto* parallax = engine.CreateObject("Parallax").AddComponent<Parallax>();
    parallax->manager = w.manager;
    // `factor` and `width` go to the Parallax layer. At a scroll speed of 10 the hills move 1.5
    // units a second, the houses 4.5 and the road the full 10. The orders, all negative, keep the
    // layers behind tiles and coins.
    struct LayerArt {
        const char* name;
        float y, factor, width;
        int order;
    };
    // The road's own markings move with the tiles, so the turtle is seen to ride.
    for (const LayerArt& a : {LayerArt{"hills", -1.6f, 0.15f, 20.0f, -9}, LayerArt{"houses", -2.9f, 0.45f, 20.0f, -8},
                              LayerArt{"road", Tuning::kGroundTop - 0.8f, 1.0f, 20.0f, -1}}) {
        Parallax::Layer layer;
        layer.factor = a.factor;
        layer.width = a.width;
        for (int i = 0; i < 2; ++i) {
            SceneObject& part = engine.CreateObject(a.name);
            // The second picture starts one width to the right of the first, the spacing that
            // Parallax's wrap relies on.
            part.transform.SetPosition({static_cast<float>(i) * a.width, a.y, 0.0f});
            part.AddComponent<SpriteRenderer>(Art(a.name), a.order);
            layer.parts[static_cast<std::size_t>(i)] = &part;
        }
        parallax->layers.push_back(layer);
    }

    // Solid takes the centre, so each box is shifted by half its size to put the edge that matters
    // in place: the top of the ground at kGroundTop, the top of the dead zone at kDeadZoneTop and
    // the right side of the delete block at kDeleteX.
    Solid(engine, "ground", {0.0f, Tuning::kGroundTop - Tuning::kGroundDepth / 2.0f}, {40.0f, Tuning::kGroundDepth});
    Solid(engine, "DeadZone", {0.0f, Tuning::kDeadZoneTop - 2.0f}, {40.0f, 4.0f});
    Solid(engine, "DeleteBlock", {Tuning::kDeleteX - 0.5f, 0.0f}, {1.0f, 24.0f});

    SceneObject& turtle = engine.CreateObject("Turtle");
    turtle.tag = "Player";
    // Half the height puts the box's lower edge on the ground line, and the extra 0.1 lets the
    // turtle start just above it rather than inside the ground.
    turtle.transform.SetPosition({Tuning::kTurtleX, Tuning::kGroundTop + Tuning::kTurtleHeight / 2.0f + 0.1f, 0.0f});
    SceneObject& look = turtle.CreateChild("TurtleSprite");
    // The board's wheels on the box's bottom edge; the head stands above the box.
    look.transform.SetLocalPosition({0.0f, 0.15f, 0.0f});
    look.AddComponent<SpriteRenderer>(Art("board"), kBoardOrder);
    auto* outfit = look.AddComponent<pet::TurtleOutfit>();
    // Counts on through the parts and the face, and what is left is the first order for the wear
    // slots: legs 6, shell 7, body 8, head 9, face 10, slots from 11.
    int order = kBoardOrder + 1;
    for (const char* part : {"legs", "shell", "body", "head"}) outfit->AddPart(look, part, TurtleArt(part), order++);
    look.CreateChild("Face").AddComponent<SpriteRenderer>(TurtleArt("face"), order++);
    outfit->AddSlots(look, kWearSlots, order);
    auto* body = turtle.AddComponent<Body>();
    body->SetGravityScale(Tuning::kGravityScale);
    body->SetMass(Tuning::kTurtleMass);
    // The world moves past the turtle, so its x is held and bumping into a tile cannot push it out
    // of its column. Without the frozen rotation a tile's edge could tip it over.
    body->SetConstraints(kFreezePositionX | kFreezeRotation);
    turtle.AddComponent<BoxCollider>(Vector2{Tuning::kTurtleWidth, Tuning::kTurtleHeight});
    w.turtle = turtle.AddComponent<TurtleSkate>();
    w.turtle->skatemanager = w.manager;
    w.turtleObject = &turtle;

    auto* tiles = engine.CreateObject("SkateTileSpawn").AddComponent<SkateTileSpawn>();
    tiles->tiletospawn = TileTemplate();
    // The opening tiles are placed here, before the run starts. The loop counts by kFirstTilesX,
    // so kFirstTilesY needs at least as many entries.
    for (std::size_t i = 0; i < std::size(Tuning::kFirstTilesX); ++i)
        tiles->Place({Tuning::kFirstTilesX[i], Tuning::kFirstTilesY[i], 0.0f});

    SceneObject& coinsObject = engine.CreateObject("CoinsSpawn");
    auto* coins = coinsObject.AddComponent<CoinsSpawn>();
    coins->coin = CoinTemplate();
    SceneObject& spawnPoint = engine.CreateObject("CoinSpawnPoint");
    spawnPoint.transform.SetPosition({Tuning::kCoinSpawnX, Tuning::kCoinSpawnY, 0.0f});
    coins->spawnPoint = &spawnPoint;
    return w;
}


SceneObject& PanelButton(SceneObject& parent, const char* name, Vector2 at, Vector2 size, const char* labelKey) {
    SceneObject& b = ui::Localize(
        ui::MakeButton(parent, name, at, size, "", Resources::LoadSpriteOrPlaceholder("Minigames/JumpUp/button")), labelKey);
    KeepLabelOffEnds(b);
    Text& t = LabelOf(b);
    t.color = Color::White();
    t.fontSize = 50;  // "Jeszcze raz" keeps to one line at its own size
    return b;
}

void BuildUi(Engine& engine, const World& w) {
    Manager& m = *w.manager;
    Ref<Manager> mref(&m);
    Ref<TurtleSkate> tref(w.turtle);
    SceneObject& canvas = ui::MakeCanvas(engine, "Canvas", 0);
    canvas.GetComponent<Canvas>()->referenceResolution = {1920.0f, 1080.0f};
    const Color ink{0.23f, 0.14f, 0.09f, 1.0f};

    // --- during the run
    SceneObject& score = ui::MakeText(canvas, "ScoreText", {0, -80}, {600, 130}, "0", 96, ink);
    ui::Anchor(score, {0.5f, 1.0f});
    SceneObject& coinIcon = ui::MakeImage(canvas, "CoinIcon", {90, -80}, {90, 90}, SharedArt("coin"));
    ui::Anchor(coinIcon, {0.0f, 1.0f});
    coinIcon.GetComponent<Image>()->raycastTarget = false;
    SceneObject& coinsText = ui::MakeText(canvas, "CoinsText", {250, -80}, {200, 100}, "0", 72, ink);
    ui::Anchor(coinsText, {0.0f, 1.0f});
    coinsText.GetComponent<Text>()->alignment = TextAlign::Left;

    // Each pad is half the screen, Down the left and Jump the right, so a thumb anywhere on its
    // side hits it; only their marks in the lower corners are drawn, clear of the turtle's column.
    // The marks sit on the road, under the lowest row of tiles, so the right one never hides a
    // tile coming in; they keep to the screen's corners whatever its width.
    auto pad = [&](const char* name, const char* mark, float side) -> SceneObject& {
        SceneObject& p = ui::MakeButton(canvas, name, {0, 0}, {0, 0}, "", nullptr, {1.0f, 1.0f, 1.0f, 0.0f});
        UiRect* r = p.GetComponent<UiRect>();
        r->Stretch();
        r->anchorMin = {side * 0.5f, 0.0f};
        r->anchorMax = {0.5f + side * 0.5f, 1.0f};
        SceneObject& shown = ui::MakeImage(p, std::string(name) + "Mark", {(1.0f - 2.0f * side) * 130.0f, 66}, {140, 105}, Art(mark));
        ui::Anchor(shown, {side, 0.0f});
        shown.GetComponent<Image>()->raycastTarget = false;
        return p;
    };
    SceneObject& downPad = pad("DownButton", "downButton", 0.0f);
    SceneObject& jumpPad = pad("JumpButton", "jumpButton", 1.0f);
    jumpPad.GetComponent<Button>()->AddSceneListener([tref] {
        if (TurtleSkate* t = tref.Get()) t->Jump();
    });
    downPad.GetComponent<Button>()->AddSceneListener([tref] {
        if (TurtleSkate* t = tref.Get()) t->Down();
    });
    downPad.SetActive(false);
    jumpPad.SetActive(false);
    auto* controls = canvas.AddComponent<Controls>();
    controls->manager = &m;
    controls->turtle = w.turtle;
    controls->pads = {Ref<SceneObject>(&jumpPad), Ref<SceneObject>(&downPad)};

    SceneObject& hint = ui::MakeImage(canvas, "StartHint", {0, 120}, {1100, 300}, nullptr, {1.0f, 0.97f, 0.88f, 0.85f});
    hint.GetComponent<Image>()->raycastTarget = false;
    ui::Localize(ui::MakeText(hint, "HintTitle", {0, 80}, {1040, 100}, "", 80, ink), "minigames.skate.hint.title");
    ui::Localize(ui::MakeText(hint, "HintText", {0, -40}, {1040, 120}, "", 48, ink), "minigames.skate.hint.how");
    SceneObject& start = PanelButton(canvas, "StartButton", {0, -170}, {460, 160}, "minigames.button.start");
    start.GetComponent<Button>()->AddSceneListener([mref] {
        if (Manager* mm = mref.Get()) mm->StartGame();
    });
    m.objectsToHideOnstart = {Ref<SceneObject>(&hint), Ref<SceneObject>(&start)};

    // --- game over
    // Why the run ended, the score, the best, the coins to be paid, as on every minigame's panel.
    SceneObject& board = ui::MakeImage(canvas, "Scoreboard", {0, -70}, {1000, 840}, Resources::LoadSpriteOrPlaceholder("Minigames/JumpUp/panel"));
    SceneObject& title = ui::Localize(ui::MakeText(board, "BoardTitle", {0, 325}, {900, 100}, "", 76, ink), "minigames.gameover.title");
    auto row = [&](const char* label, const char* labelKey, const char* value, float y) -> SceneObject& {
        ui::Localize(ui::MakeText(board, label, {-170, y}, {400, 80}, "", 54, ink), labelKey);
        return ui::MakeText(board, value, {190, y}, {340, 80}, "0", 62, ink);
    };
    SceneObject& finalScore = row("ScoreLabel", "minigames.skate.board.score", "FinalScore", 225);
    SceneObject& best = row("BestLabel", "minigames.skate.board.best", "Highscore", 145);
    SceneObject& finalCoins = row("CoinsLabel", "minigames.skate.board.coins", "FinalCoins", 65);
    SceneObject& jackpotButton = PanelButton(board, "JackpotButton", {0, -90}, {460, 150}, "minigames.button.jackpot");
    SceneObject& exitButton = PanelButton(board, "ExitButton", {-240, -290}, {400, 150}, "minigames.button.exit");
    SceneObject& restartButton = PanelButton(board, "RestartButton", {240, -290}, {400, 150}, "minigames.button.restart");

    SceneObject& jackpot = ui::MakeImage(board, "JackpotPanel", {0, -90}, {840, 180}, nullptr, {0.25f, 0.12f, 0.32f, 0.95f});
    jackpot.GetComponent<Image>()->raycastTarget = false;
    const JackpotLine line = JackpotLine::Build(jackpot, {0, 0}, 800, 72, Color::White());
    jackpot.SetActive(false);

    m.Score = {score.GetComponent<Text>(), finalScore.GetComponent<Text>()};
    m.ClaimedCoins = {coinsText.GetComponent<Text>(), finalCoins.GetComponent<Text>()};
    m.Scoreboard = &board;
    m.jackpotPanel = &jackpot;
    m.allCoins = line.after;
    m.startCoins = line.before;
    m.multiplyBy = line.draw;
    m.summary = {.reason = title.GetComponent<Text>(),
                 .best = best.GetComponent<Text>(),
                 .coins = finalCoins.GetComponent<Text>(),
                 .bestNumberOnly = true,
                 .coinsNumberOnly = true};

    // One jackpot per run, by a watched ad or, with none to show, at once, as in the other
    // minigames: the button goes once the wheel turns, and the panel takes its place.
    Ref<SceneObject> jackpotRef(&jackpotButton);
    AddRunAds(engine, [mref, jackpotRef] {
        if (SceneObject* b = jackpotRef.Get()) b->SetActive(false);
        if (Manager* mm = mref.Get()) mm->JackPot();
    }, jackpotButton);
    exitButton.GetComponent<Button>()->AddSceneListener([mref] {
        if (Manager* mm = mref.Get()) mm->Exit();
    });
    restartButton.GetComponent<Button>()->AddSceneListener([mref] {
        if (Manager* mm = mref.Get()) mm->Restart();
    });
    board.SetActive(false);

    // --- feedback
    SceneObject& flash = ui::MakeImage(canvas, "EndFlash", {0, 0}, {1920, 1080}, nullptr, {1.0f, 0.35f, 0.2f, 0.0f});
    flash.GetComponent<Image>()->raycastTarget = false;
    flash.SetActive(false);
    SceneObject& fx = engine.CreateObject("Feedback");
    auto* feedback = fx.AddComponent<Feedback>();
    feedback->manager = &m;
    feedback->turtle = w.turtleObject;
    feedback->scoreText = score.GetComponent<Text>();
    feedback->flash = flash.GetComponent<Image>();
    SceneObject& sparkleObject = engine.CreateObject("CoinSparkle");
    auto* sparkle = sparkleObject.AddComponent<ParticleBurst>();
    sparkle->sprite = Art("spark");
    sparkle->color = {1.0f, 0.9f, 0.3f, 1.0f};
    sparkle->count = 10;
    sparkle->sortingOrder = kSparkleOrder;
    sparkle->size = 0.25f;
    sparkle->minSpeed = 2.0f;
    sparkle->maxSpeed = 4.0f;
    sparkle->minLifetime = 0.25f;
    sparkle->maxLifetime = 0.5f;
    feedback->sparkle = sparkle;
    feedback->coinSound = &AudioSource::AddChild(fx, "coin", "Sounds/coin");
    feedback->pointSound = &AudioSource::AddChild(fx, "point", "Sounds/point");
    feedback->endSound = &AudioSource::AddChild(fx, "gameOver", "Sounds/gameOver");
}

}  // namespace
}  // namespace Skate

void BuildSkateScene(Engine& engine) {
    // Until Start the world holds still, from the scene's first frame on, so a player who looks
    // around first loses nothing: no tile comes nearer, no wave is on its way.
    Time::SetTimeScale(0.0f);
    // The world has to come first, as BuildUi dereferences the manager and hands the turtle's
    // pointers on to the controls and effects.
    Skate::World w = Skate::BuildWorld(engine);
    Skate::BuildUi(engine, w);
}
