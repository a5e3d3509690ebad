/*
 * Builds the jet's scene in code: first the world with its manager, sky, wall spawner, ground,
 * turtle and effects, then the canvas with score, hint and panels. BuildWorld hands over the
 * manager and the feedback, and BuildUi fills in the texts, panels and buttons these two work
 * with. While the scene runs, the hint and Feedback watch the manager's score and gameStarted and
 * react to changes, whereas a flap reaches Feedback directly through Fly::onFlap. The walls are
 * described once as a template, which the spawner copies for its pool.
 */
#include "minigames/jet/JetScene.h"

#include "home/TurtleFigure.h"
#include "home/TurtleLook.h"
#include "minigames/jet/AddScore.h"
#include "minigames/jet/Fly.h"
#include "minigames/jet/Move.h"
#include "minigames/jet/ObstaclesSpawner.h"
#include "minigames/jet/RunStarter.h"
#include "minigames/runs/MinigamesManager.h"
#include "minigames/runs/RunAds.h"
#include "minigames/runs/RunButtons.h"
#include "minigames/runs/RunPanels.h"
#include "pet/CatalogueManager.h"
#include "pet/OutfitPalette.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiBuild.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace engine;

namespace TurtleJet {
namespace {

// Names are relative to the jet's own art folder. UiArt does the same for the shared UI folder,
// and its names may hold a subfolder, as in "Particles/bubble".
SpritePtr Art(const char* name) { return Resources::LoadSpriteOrPlaceholder(std::string("Minigames/Jet/") + name); }
SpritePtr UiArt(const char* name) { return Resources::LoadSpriteOrPlaceholder(std::string("UI/") + name); }

// Sorting orders, back to front. The turtle figure's own parts use 1 to 15 on top of these.
constexpr int kSkyOrder = -30;
constexpr int kFarOrder = -25;
constexpr int kNearOrder = -20;
constexpr int kFlameOrder = -6;
constexpr int kPackOrder = -4;
// Behind the turtle in spite of its place in this list, for the number decides: -10 lies under the
// flame's -6 and the pack's -4.
constexpr int kWallOrder = -10;
// Above the figure's highest part, 15, so the ground covers both the turtle and the lower pillars,
// which run down into it.
constexpr int kGroundOrder = 20;

// The hint over the turtle stays until the run has really started (a press may wait for a wall
// to pass), then goes.
struct StartHint : Component {
    Ref<MinigamesManager> manager;
    void OnUpdate() override {
        // Switches off the object it sits on, and with it the hint's texts and the rankings button
        // under it.
        if (MinigamesManager* m = manager.Get(); m && m->gameStarted) Object().SetActive(false);
    }
};

// A band of scenery scrolling left slower than the walls, so the sky has depth. Its two tiles
// take turns: the one that has left the view jumps behind the other.
struct Parallax : Component {
    // Units per second. The run's state is not looked at, so the scenery does not wait for the
    // first flap.
    float speed = 0.0f;
    float tileWidth = 0.0f;
    std::array<Ref<SceneObject>, 2> tiles;
    void OnUpdate() override {
        for (auto& ref : tiles) {
            SceneObject* t = ref.Get();
            if (!t) continue;
            Vector3 p = t->transform.Position();
            p.x -= speed * Time::DeltaTime();
            // Adds two widths rather than setting a fixed place, which keeps the overshoot: with
            // width 9, a tile at -9.05 goes to 8.95 while its partner is at -0.05, still exactly 9
            // apart. Setting it to 9 would open a gap that grows with each jump.
            if (p.x <= -tileWidth) p.x += 2.0f * tileWidth;
            t->transform.SetPosition(p);
        }
    }
};

// Sound and sight for what happens in a run: the flap's puff, a point's chime with a sparkle and
// a jump of the score, and the crash's bang and burst where the turtle was.
struct Feedback : Component {
    Ref<MinigamesManager> manager;
    Ref<SceneObject> turtle;
    Ref<AudioSource> flapSound, pointSound, crashSound;
    Ref<ParticleBurst> puff, sparkle, crash;
    Ref<Text> scoreText, moneyText;
    // The texts' resting sizes, from which the swell is worked out. They must be set together with
    // the texts, or the first update would shrink the numbers to size 0.
    float scoreSize = 0.0f, moneySize = 0.0f;

    // Called by the turtle in the frame of the flap itself; the point and the crash are instead
    // noticed in OnUpdate by comparing with what was seen before.
    void Flap() {
        if (AudioSource* s = flapSound.Get()) s->Play();
        if (ParticleBurst* p = puff.Get()) p->Play();
    }
    void OnUpdate() override {
        MinigamesManager* m = manager.Get();
        if (!m) return;
        // The turtle may be gone by the time the crash is noticed, so its place is noted for as
        // long as it exists.
        if (SceneObject* t = turtle.Get(); t && !t->IsRemoved()) lastTurtle_ = t->transform.Position();
        // Compares with the highest score seen so far, so two points within one frame give one
        // chime and one sparkle.
        if (m->score > seenScore_) {
            seenScore_ = m->score;
            if (AudioSource* s = pointSound.Get()) s->Play();
            Burst(sparkle.Get());
            pop_ = 1.0f;
        }
        // Started when last looked at and not started now means the run has just ended. The flag
        // must be updated after this test, or the change would never show.
        if (seenStarted_ && !m->gameStarted) {
            if (AudioSource* s = crashSound.Get()) s->Play();
            Burst(crash.Get());
        }
        seenStarted_ = m->gameStarted;
        // The numbers swell and settle back over a third of a second.
        pop_ = std::max(0.0f, pop_ - Time::DeltaTime() * 3.0f);
        // At most 1.45 times the resting size: a score of size 120 peaks just under 174 and is
        // back at 120 when pop_ reaches 0.
        const float grow = 1.0f + 0.45f * pop_;
        if (Text* t = scoreText.Get()) t->fontSize = scoreSize * grow;
        if (Text* t = moneyText.Get()) t->fontSize = moneySize * grow;
    }

private:
    // Plays an emitter that does not hang on the turtle, so it is moved to the turtle's last known
    // place first. The puff is the turtle's child and needs no such move.
    void Burst(ParticleBurst* b) {
        if (!b) return;
        b->GetTransform().SetPosition(lastTurtle_);
        b->Play();
    }
    Vector3 lastTurtle_;
    float seenScore_ = 0.0f;
    bool seenStarted_ = false;
    float pop_ = 0.0f;
};

// A wall: a pillar from above and one from below, solid, with the scoring gap between them. The
// gap's trigger is a thin strip at the wall's far side, so the point comes once the turtle is
// through rather than as it enters.
Template WallTemplate() {
    // The builder runs for each copy the spawner's pool asks for, so what it sets is a wall's
    // starting state and not something renewed when a wall is reused.
    return {"Obstacle", [](SceneObject& o) {
                o.AddComponent<Move>()->speed = Tuning::kSpeed;
                // From the wall's centre to a pillar's centre: 4.5 / 2 + 11 / 2 = 7.75. The pillar
                // then spans 2.25 to 13.25, which leaves exactly the gap open between the two.
                const float reach = Tuning::kGap / 2.0f + Tuning::kPillarLength / 2.0f;
                for (const bool top : {true, false}) {
                    SceneObject& pillar = o.CreateChild(top ? "Top" : "Bottom");
                    pillar.transform.SetLocalPosition({0.0f, top ? reach : -reach, 0.0f});
                    auto* art = pillar.AddComponent<SpriteRenderer>(Art("pillar"), kWallOrder);
                    // Both pillars share one picture; the upper one is turned over so that the
                    // same end faces the gap.
                    art->flipY = top;
                    pillar.AddComponent<BoxCollider>(Vector2{Tuning::kPillarWidth, Tuning::kPillarLength});
                }
                SceneObject& gap = o.CreateChild("Gap");
                // 1.4 / 2 - 0.1 = 0.6, so the 0.2 wide strip covers 0.5 to 0.7 and ends flush with
                // the pillars' right side. The turtle, of radius 0.42, touches it when its centre
                // is 0.08 past the wall's middle.
                gap.transform.SetLocalPosition({Tuning::kPillarWidth / 2.0f - 0.1f, 0.0f, 0.0f});
                gap.AddComponent<BoxCollider>(Vector2{0.2f, Tuning::kGap})->SetTrigger(true);
                // AddScore counts a touch only when the other side has a Body. The turtle is given
                // one; the pillars have bare colliders.
                gap.AddComponent<AddScore>();
            }};
}

// Sets what every burst here needs and returns the component, so the caller can tune direction,
// speeds or lifetimes; whatever it leaves alone keeps the component's defaults.
ParticleBurst& Burst(SceneObject& o, SpritePtr sprite, Color color, int count, float size) {
    auto* b = o.AddComponent<ParticleBurst>();
    b->sprite = std::move(sprite);
    b->color = color;
    b->count = count;
    b->size = size;
    return *b;
}

// Carries the world's parts over to BuildUi. The plain pointers own nothing and are dropped when
// BuildJetScene returns.
struct World {
    MinigamesManager* manager = nullptr;
    SceneObject* turtle = nullptr;
    Feedback* feedback = nullptr;
};

void BuildSky(Engine& engine) {
    SceneObject& sky = engine.CreateObject("Sky");
    sky.AddComponent<SpriteRenderer>(Art("sky"), kSkyOrder);
    struct Band {
        const char* name;
        const char* art;
        float y, speed;
        int order;
    };
    // The farther band is the slower: hills at 0.35 and clouds at 0.9 units per second, against
    // 3.2 for the walls.
    const Band bands[] = {{"Hills", "hills", -5.0f, 0.35f, kFarOrder}, {"Clouds", "clouds", 4.4f, 0.9f, kNearOrder}};
    for (const Band& b : bands) {
        SceneObject& band = engine.CreateObject(b.name);
        auto* p = band.AddComponent<Parallax>();
        p->speed = b.speed;
        // Must equal the spacing of the tiles placed below, at x 0 and 9, since Parallax jumps by
        // twice this width.
        p->tileWidth = 9.0f;
        for (int i = 0; i < 2; ++i) {
            SceneObject& tile = engine.CreateObject(std::string(b.name) + "Tile");
            tile.transform.SetPosition({9.0f * static_cast<float>(i), b.y, 0.0f});
            tile.AddComponent<SpriteRenderer>(Art(b.art), b.order);
            // The tiles are objects of their own, not children of the band, so the band reaches
            // them through these references.
            p->tiles[static_cast<std::size_t>(i)] = &tile;
        }
    }
}

World BuildWorld(Engine& engine) {
    World w;
    PhysicsWorld::Of(engine);

    SceneObject& managerObject = engine.CreateObject("MinigamesManager");
    w.manager = managerObject.AddComponent<MinigamesManager>();
    w.manager->gameName = "TurtleJet";

    Camera::MakeMain(engine, {0.55f, 0.82f, 0.96f, 1.0f}, Tuning::kCameraSize);
    BuildSky(engine);

    SceneObject& spawnerObject = engine.CreateObject("ObstaclesSpawner");
    spawnerObject.transform.SetPosition({Tuning::kSpawnerX, Tuning::kSpawnerY, 0.0f});
    auto* spawner = spawnerObject.AddComponent<ObstaclesSpawner>();
    // The spawner sizes its pool from this in OnStart, so it has to be set before then: 15 s / 2 s
    // rounds up to 8, and two spare make 10 walls.
    spawner->maxTime = Tuning::kMaxTime;
    spawner->height = Tuning::kHeight;
    spawner->obstacles = WallTemplate();

    SceneObject& ground = engine.CreateObject("Ground");
    // 0.9 is half the box's height of 1.8, which puts its upper face exactly at kGroundTop: the
    // box spans -8.2 to -6.4. It is solid, so landing on it ends the run just as a pillar does.
    ground.transform.SetPosition({0.0f, Tuning::kGroundTop - 0.9f, 0.0f});
    ground.AddComponent<SpriteRenderer>(Art("ground"), kGroundOrder);
    ground.AddComponent<BoxCollider>(Vector2{12.0f, 1.8f});

    // Before the turtle, so a press that starts the run is also the turtle's first flap.
    SceneObject& starterObject = engine.CreateObject("RunStarter");
    auto* starter = starterObject.AddComponent<RunStarter>();

    SceneObject& turtle = engine.CreateObject("Turtle");
    turtle.tag = "Player";
    turtle.transform.SetPosition({Tuning::kTurtleX, Tuning::kTurtleY, 0.0f});
    // Added before Fly, which looks the body up in OnCreate and does nothing on a press without
    // one.
    auto* body = turtle.AddComponent<Body>();
    body->SetGravityScale(Tuning::kGravityScale);
    body->SetConstraints(kFreezeRotation);
    // Keeps gravity off the waiting turtle; Fly turns simulation on in its first update after the
    // run has started.
    body->SetSimulated(false);
    turtle.AddComponent<CircleCollider>(Tuning::kTurtleRadius);
    auto* fly = turtle.AddComponent<Fly>();
    fly->velocity = Tuning::kVelocity;

    SceneObject& pack = turtle.CreateChild("JetPack");
    pack.transform.SetLocalPosition({0.0f, -0.05f, 0.0f});
    pack.AddComponent<SpriteRenderer>(Art("jetpack"), kPackOrder);
    SceneObject& flame = turtle.CreateChild("Flame");
    flame.transform.SetLocalPosition({0.0f, -0.72f, 0.0f});
    flame.AddComponent<SpriteRenderer>(Art("flame"), kFlameOrder);
    SceneObject& figureRoot = turtle.CreateChild("Figure");
    // The home turtle's art is 640 px across; here it is one unit.
    figureRoot.transform.SetLocalScale({0.16f, 0.16f, 1.0f});
    TurtleFigure figure = TurtleFigure::Build(figureRoot, pet::OutfitPalette::Colors());
    auto* look = engine.CreateObject("TurtleLook").AddComponent<home::TurtleLook>();
    // Moves the parts out of the figure, so figure.parts is not to be read after this.
    look->parts = std::move(figure.parts);
    look->catalogueManager = pet::CatalogueManager::Shared();
    w.turtle = &turtle;
    w.manager->turtle = &turtle;

    starter->turtle = &turtle;
    starter->spawner = spawner;
    starter->clearance = Tuning::kStartClearance;
    // Both half widths come from the constants the colliders are built with, 0.42 for the turtle
    // and 1.4 / 2 = 0.7 for a pillar, so a change in Tuning reaches the starter too.
    starter->turtleHalfWidth = Tuning::kTurtleRadius;
    starter->obstacleHalfWidth = Tuning::kPillarWidth / 2.0f;

    SceneObject& puff = turtle.CreateChild("Puff");
    puff.transform.SetLocalPosition({0.0f, -0.8f, 0.0f});
    ParticleBurst& puffBurst = Burst(puff, UiArt("Particles/bubble"), {1.0f, 0.85f, 0.6f, 0.9f}, 7, 0.28f);
    puffBurst.direction = 270.0f;
    puffBurst.spread = 50.0f;
    puffBurst.minLifetime = 0.25f;
    puffBurst.maxLifetime = 0.45f;

    // Kept apart from the turtle, so the crash's sound and burst do not depend on the turtle still
    // being there.
    SceneObject& effects = engine.CreateObject("Effects");
    ParticleBurst& sparkle = Burst(effects.CreateChild("Sparkle"), UiArt("Particles/sparkle"), {1.0f, 0.85f, 0.2f, 1.0f}, 12, 0.4f);
    sparkle.minSpeed = 1.5f;
    sparkle.maxSpeed = 3.5f;
    ParticleBurst& crash = Burst(effects.CreateChild("Crash"), UiArt("Particles/sparkle"), {1.0f, 0.55f, 0.2f, 1.0f}, 24, 0.45f);
    crash.minSpeed = 2.0f;
    crash.maxSpeed = 6.0f;
    crash.gravity = 6.0f;
    crash.maxLifetime = 1.1f;

    auto* feedback = effects.AddComponent<Feedback>();
    feedback->manager = w.manager;
    feedback->turtle = &turtle;
    feedback->flapSound = &AudioSource::AddChild(effects, "FlapSound", "Sounds/flap");
    feedback->pointSound = &AudioSource::AddChild(effects, "PointSound", "Sounds/point");
    feedback->crashSound = &AudioSource::AddChild(effects, "CrashSound", "Sounds/crash");
    feedback->puff = &puffBurst;
    feedback->sparkle = &sparkle;
    feedback->crash = &crash;
    // The callback holds a Ref and tests it at each flap instead of trusting a bare pointer to
    // outlive the turtle.
    Ref<Feedback> feedbackRef(feedback);
    fly->onFlap = [feedbackRef] {
        if (Feedback* f = feedbackRef.Get()) f->Flap();
    };
    w.feedback = feedback;
    return w;
}


// Makes a button with an empty label and lets the key supply the text. The size set here is a
// default: callers with longer labels lower it afterwards, as both rankings buttons do with 40.
SceneObject& PanelButton(SceneObject& parent, const char* name, Vector2 at, Vector2 size, const char* labelKey, const char* art) {
    SceneObject& b = ui::Localize(ui::MakeButton(parent, name, at, size, "", UiArt(art)), labelKey);
    KeepLabelOffEnds(b);
    Text& t = LabelOf(b);
    t.color = Color::White();
    t.fontSize = 50;  // "Jeszcze raz" keeps to one line at its own size
    return b;
}

// Builds every panel first, then wires manager, feedback and buttons to the finished parts. It
// needs the manager and feedback from BuildWorld to be set, as neither is checked for null.
void BuildUi(Engine& engine, const World& w) {
    MinigamesManager& m = *w.manager;
    SceneObject& canvas = ui::MakeCanvas(engine, "Canvas", 0);
    const Color ink{0.36f, 0.23f, 0.18f, 1.0f};

    // --- during the run: score in the middle, coins at the left, both clear of the play area's top
    SceneObject& score = ui::MakeText(canvas, "ScoreText", {0, -130}, {700, 160}, "0", 120, Color::White());
    // Positions count from the anchor, here the top middle, so the score keeps its distance from
    // the upper edge whatever the canvas height.
    ui::Anchor(score, {0.5f, 1.0f});
    SceneObject& coinIcon = ui::MakeImage(canvas, "CoinIcon", {90, -110}, {96, 96}, UiArt("coin"));
    ui::Anchor(coinIcon, {0.0f, 1.0f});
    coinIcon.GetComponent<Image>()->raycastTarget = false;
    SceneObject& coins = ui::MakeText(canvas, "MoneyText", {250, -110}, {200, 100}, "0", 72, Color::White());
    ui::Anchor(coins, {0.0f, 1.0f});
    coins.GetComponent<Text>()->alignment = TextAlign::Left;

    // Well under the turtle, so the first tap on the hint never lands on the rankings button.
    SceneObject& hint = ui::MakeRect(canvas, "StartHint", {0, -420}, {1000, 360});
    ui::Localize(ui::MakeText(hint, "HintText", {0, 90}, {1000, 120}, "", 84, Color::White()), "minigames.jet.hint.start");
    ui::Localize(ui::MakeText(hint, "HintKeys", {0, 0}, {1000, 70}, "", 44, Color::White()), "minigames.jet.hint.keys");
    SceneObject& startRanking =
        PanelButton(hint, "StartRankingButton", {0, -120}, {560, 140}, "minigames.button.rankings", "buttonBlue");
    LabelOf(startRanking).fontSize = 40;
    // Sits on the hint's root, so the texts and the rankings button vanish together once the run
    // starts.
    hint.AddComponent<StartHint>()->manager = &m;

    // --- game over. The rows sit in the panel art's three white bands; the jackpot, once
    // started, covers those bands and leaves every button free.
    SceneObject& over = ui::MakeImage(canvas, "GameOverPanel", {0, 40}, {900, 1200}, UiArt("gameOverPanel"));
    // Why the run ended, under the starred band, as the tiles' panel of the same art has it.
    SceneObject& title = ui::Localize(ui::MakeText(over, "GameOverTitle", {0, 418}, {760, 80}, "", 64, {0.85f, 0.3f, 0.27f, 1}),
                                      "minigames.gameover.title");
    SceneObject& finalScore =
        ui::Localize(ui::MakeText(over, "FinalScore", {40, 320}, {640, 110}, "", 66, ink), "minigames.gameover.score", {"0"});
    SceneObject& best =
        ui::Localize(ui::MakeText(over, "Highscore", {40, 160}, {640, 100}, "", 54, ink), "minigames.gameover.highscore", {"0"});
    SceneObject& runCoins =
        ui::Localize(ui::MakeText(over, "RunCoins", {40, 0}, {640, 100}, "", 60, ink), "minigames.gameover.coins", {"0"});
    SceneObject& jackpotButton = PanelButton(over, "JackpotButton", {0, -150}, {460, 150}, "minigames.button.jackpot", "buttonOrange");
    SceneObject& rankingButton = PanelButton(over, "RankingButton", {0, -315}, {460, 150}, "minigames.button.rankings", "buttonBlue");
    LabelOf(rankingButton).fontSize = 40;
    SceneObject& exitButton = PanelButton(over, "ExitButton", {-215, -480}, {400, 150}, "minigames.button.exit", "buttonBlue");
    SceneObject& restartButton = PanelButton(over, "RestartButton", {215, -480}, {400, 150}, "minigames.button.restart", "buttonGreen");

    // Centred at 180 and 500 high, it reaches down to -70, while the jackpot button's top is at
    // -150 + 75 = -75. Making it taller or lowering it would cover that button.
    SceneObject& jackpot = ui::MakeImage(over, "JackpotPanel", {0, 180}, {600, 500}, UiArt("jackpotPanel"));
    jackpot.GetComponent<Image>()->raycastTarget = false;
    SceneObject& multiply = ui::MakeText(jackpot, "MultiplyText", {0, 8}, {300, 150}, "o.o", 110, ink);
    // On a dark band, so the result's coin yellow stands out.
    SceneObject& sum = ui::MakeImage(jackpot, "JackpotSum", {0, -150}, {540, 110}, nullptr, {0.36f, 0.23f, 0.18f, 1.0f});
    sum.GetComponent<Image>()->raycastTarget = false;
    const JackpotLine line = JackpotLine::Build(sum, {0, 0}, 520, 52, Color::White());
    jackpot.SetActive(false);

    // --- global ranking
    SceneObject& ranking = ui::MakeImage(canvas, "RankingPanel", {0, 0}, {900, 1300}, UiArt("rankingPanel"));
    ui::Localize(ui::MakeText(ranking, "RankingTitle", {0, 560}, {800, 110}, "", 70, Color::White()), "minigames.jet.ranking.title");
    SceneObject& grid = ui::MakeRect(ranking, "RankingGrid", {0, 20}, {820, 960});
    // Rows of 90 with 6 between them: ten take 10 * 90 + 9 * 6 = 954 of the grid's 960.
    auto* list = grid.AddComponent<ListLayout>();
    list->spacing = 6;
    SceneObject& closeRanking = PanelButton(ranking, "CloseRankingButton", {0, -540}, {400, 140}, "minigames.button.close", "buttonOrange");
    ranking.SetActive(false);

    // --- wiring
    m.scoreText = {score.GetComponent<Text>(), finalScore.GetComponent<Text>()};
    // Three places show coins: the counter during the run and the two amounts in the jackpot's sum
    // line.
    m.moneyText = {coins.GetComponent<Text>(), line.before, line.after};
    m.highscore = best.GetComponent<Text>();
    m.summary = {.reason = title.GetComponent<Text>(),
                 .best = best.GetComponent<Text>(),
                 .coins = runCoins.GetComponent<Text>(),
                 .lineDraw = line.draw};
    m.gameOverPanel = &over;
    m.jackpotPanel = &jackpot;
    m.multiplyText = multiply.GetComponent<Text>();
    m.gridTransform = &grid;
    // The rankings can be opened from the start hint or from the game over panel, so both buttons
    // are handed over, here and again to RunButtons below.
    m.globalRankingButton = {rankingButton.GetComponent<Button>(), startRanking.GetComponent<Button>()};
    // The builder is kept and run for rows made after this function has returned, so ink is
    // captured by value; a reference to the local would dangle.
    m.listTemplate = {"RankingRow", [ink](SceneObject& row) {
                          auto* rect = row.AddComponent<UiRect>();
                          rect->sizeDelta = {820, 90};
                          ui::MakeImage(row, "RowBack", {0, 0}, {820, 90}, UiArt("rankingRow"))
                              .GetComponent<Image>()->raycastTarget = false;
                          ui::MakeText(row, "RowText", {40, 0}, {680, 90}, "", 46, ink);
                      }};
    w.feedback->scoreText = score.GetComponent<Text>();
    w.feedback->moneyText = coins.GetComponent<Text>();
    // Read back from the finished texts, so changing a font size above needs no second change
    // here.
    w.feedback->scoreSize = score.GetComponent<Text>()->fontSize;
    w.feedback->moneySize = coins.GetComponent<Text>()->fontSize;

    // The jackpot by a watched ad, or at once with none to show; the rest as every minigame binds it.
    AddRunAds(engine, m, jackpotButton);
    RunButtons{.openRanking = {rankingButton.GetComponent<Button>(), startRanking.GetComponent<Button>()},
               .closeRanking = closeRanking.GetComponent<Button>(),
               .rankingPanel = &ranking,
               .exit = exitButton.GetComponent<Button>(),
               .restart = restartButton.GetComponent<Button>()}
        .Bind(m);
    // Hidden last, once its texts and buttons have been wired; the manager keeps a pointer to it
    // in gameOverPanel.
    over.SetActive(false);
}

}  // namespace
}  // namespace TurtleJet

// The world comes first because the interface is wired into the manager and feedback it creates.
void BuildJetScene(Engine& engine) {
    TurtleJet::World w = TurtleJet::BuildWorld(engine);
    TurtleJet::BuildUi(engine, w);
}
