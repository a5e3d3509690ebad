#include "minigames/dinghy/DinghyScene.h"

#include "minigames/dinghy/DeathPanel.h"
#include "minigames/dinghy/Dinghy.h"
#include "minigames/dinghy/DinghyFeedback.h"
#include "minigames/dinghy/GameManager.h"
#include "minigames/dinghy/PlayerInput.h"
#include "minigames/dinghy/Spawner.h"
#include "minigames/dinghy/TimeBonus.h"
#include "minigames/dinghy/UI_Timer_Manager.h"
#include "minigames/runs/MinigamesManager.h"
#include "minigames/runs/RunPanels.h"
#include "pet/TurtleOutfit.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Trig.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/UiBuild.h"

#include <array>
#include <cmath>
#include <string>

using namespace engine;

namespace {

using T = DinghyTuning;

// Names are relative to the game's own art folder, so "Turtle/legs" loads
// Minigames/Dinghy/Turtle/legs.
SpritePtr Art(const char* name) { return Resources::LoadSpriteOrPlaceholder(std::string("Minigames/Dinghy/") + name); }

// Sprites are drawn at twice the world size and shown at half scale, so they stay sharp on the
// phone's screen, where a unit is about 150 pixels; the big backdrops are drawn at world size.
SceneObject& Picture(SceneObject& parent, const char* name, const char* art, int order, Vector3 at = {},
                     float scale = 0.5f) {
    SceneObject& o = parent.CreateChild(name);
    o.transform.SetLocalPosition(at);
    o.transform.SetLocalScale({scale, scale, 1.0f});
    o.AddComponent<SpriteRenderer>(Art(art), order);
    return o;
}

// The hint under the row goes as soon as the run starts.
struct StartHint : Component {
    // Switching off its own object takes the hint's children with it, the ranking button included,
    // so that button can be pressed only before the run starts.
    Ref<MinigamesManager> manager;
    void OnUpdate() override {
        if (MinigamesManager* m = manager.Get(); m && m->gameStarted) Object().SetActive(false);
    }
};

// The wave bands in front of the boats roll from side to side, each a little out of step, on
// game time, so screenshots and replays see the same sea.
struct Waves : Component {
    std::array<Ref<SceneObject>, 3> bands;
    std::array<float, 3> baseX{};
    void OnLateUpdate() override {
        const float t = Time::GameTime();
        for (std::size_t i = 0; i < bands.size(); ++i) {
            SceneObject* b = bands[i].Get();
            if (!b) continue;
            Vector3 p = b->transform.LocalPosition();
            p.x = baseX[i] + 0.25f * static_cast<float>(engine::Sin(t * (1.1f + 0.3f * static_cast<float>(i)) + static_cast<float>(i) * 2.0f));
            b->transform.SetLocalPosition(p);
        }
    }
};

// Two raised ends with a lower floor between them. An end's middle is 0.35 out and it is 0.3 wide,
// so it covers 0.2 to 0.5, and the 0.4 wide floor exactly fills the gap from -0.2 to 0.2. The
// turtle's box reaches 0.4 to each side, so it rests on both ends and never sinks to the floor,
// whose top is at -0.07 against their 0.2. Change one of these widths and the others have to
// follow.
Template DinghyTemplate() {
    return {"Dinghy", [](SceneObject& o) {
                // Kinematic, so neither gravity nor the turtle's landing pushes the boat down; it
                // goes only where it is put.
                o.AddComponent<Body>()->SetType(BodyType::Kinematic);
                for (const float side : {-1.0f, 1.0f}) {
                    SceneObject& rim = o.CreateChild(side < 0 ? "Stern" : "Bow");
                    rim.transform.SetLocalPosition({side * T::kRimX, T::kRimTop - T::kRimThickness / 2.0f, 0.0f});
                    rim.AddComponent<BoxCollider>(Vector2{T::kRimWidth, T::kRimThickness});
                }
                SceneObject& floor = o.CreateChild("Floor");
                floor.transform.SetLocalPosition({0.0f, T::kFloorTop - T::kFloorDepth / 2.0f, 0.0f});
                floor.AddComponent<BoxCollider>(Vector2{T::kFloorWidth, T::kFloorDepth});
                Picture(o, "Boat", "dinghy", 2, {0.0f, -0.02f, 0.0f});
                o.AddComponent<Dinghy>();
            }};
}

// The recipe keeps the art pointer, not a copy of the text, and runs long after this returns, so
// art must be a string literal or something else that outlives the template.
Template BonusTemplate(const char* name, const char* art, bool money) {
    return {name, [art, money](SceneObject& o) {
                o.AddComponent<Body>()->SetType(BodyType::Kinematic);
                // A trigger reports the turtle's touch without blocking it, so a bonus can't knock
                // a hop off its path.
                o.AddComponent<CircleCollider>(T::kBonusRadius)->SetTrigger(true);
                Picture(o, "Icon", art, 5);
                o.AddComponent<TimeBonus>()->isMoney = money;
            }};
}

// Particles leave at between half the given speed and all of it, so 6.0 gives 3 to 6. The size,
// order and other settings here are defaults that callers change on the returned burst. Where it
// is made doesn't matter: DinghyFeedback::Show moves it to the event before playing it.
ParticleBurst& Burst(SceneObject& parent, const char* name, const char* art, int count, float speed, float gravity) {
    auto* b = parent.CreateChild(name).AddComponent<ParticleBurst>();
    b->sprite = Art(art);
    b->count = count;
    b->minSpeed = speed * 0.5f;
    b->maxSpeed = speed;
    b->gravity = gravity;
    b->size = 0.22f;
    b->sortingOrder = 8;
    return *b;
}

// Borrowed pointers that carry the first pass's objects to the second. The engine's objects own
// what they point to, so a World is of use only while the scene is being built.
struct World {
    SceneObject* turtle = nullptr;
    GameManager* game = nullptr;
    MinigamesManager* manager = nullptr;
    DinghyFeedback* feedback = nullptr;
};

World BuildWorld(Engine& engine) {
    World w;
    PhysicsWorld::Of(engine);

    SceneObject& managerObject = engine.CreateObject("MinigamesManager");
    w.manager = managerObject.AddComponent<MinigamesManager>();
    w.manager->gameName = "Dinghy";

    Camera::MakeMain(engine, {0.62f, 0.86f, 0.97f, 1.0f}, T::kCameraSize, {T::kCameraX, T::kCameraY});

    // Sky and sea are fixed to the view; the wave bands roll in front of the boats' hulls.
    SceneObject& backdrop = engine.CreateObject("Backdrop");
    backdrop.transform.SetPosition({T::kCameraX, T::kCameraY, 0.0f});
    Picture(backdrop, "Sky", "sky", -10, {}, 1.0f);
    // The sun keeps to the open sky right of the middle, below the start hint and above the
    // bonuses, so it lies under no text and no button on any phone's shape.
    Picture(backdrop, "Sun", "sun", -9, {2.1f, 0.05f, 0.0f}, 0.8f);
    Picture(backdrop, "Sea", "sea", -5, {0.0f, -3.55f - T::kCameraY, 0.0f}, 1.0f);
    auto* waves = backdrop.AddComponent<Waves>();
    // Behind the boats, in front of their hulls, and lower down in the sea.
    const std::array<float, 3> bandY = {-1.3f, -1.78f, -2.7f};
    const std::array<int, 3> bandOrder = {-4, 6, -3};
    for (std::size_t i = 0; i < waves->bands.size(); ++i) {
        SceneObject& band = Picture(backdrop, "Waves", i == 1 ? "wavesFront" : "wavesBack", bandOrder[i],
                                    {0.0f, bandY[i] - T::kCameraY, 0.0f});
        waves->bands[i] = &band;
        waves->baseX[i] = 0.0f;
    }

    SceneObject& gameObject = engine.CreateObject("GameManager");
    w.game = gameObject.AddComponent<GameManager>();
    auto* spawner = gameObject.AddComponent<Spawner>();
    spawner->dinghyTemplate = DinghyTemplate();
    spawner->timeBonusTemplate = BonusTemplate("TimeBonus", "clock", false);
    spawner->moneyBonusTemplate = BonusTemplate("MoneyBonus", "coin", true);
    spawner->timeBonusChance = T::kClockChance;

    SceneObject& turtle = engine.CreateObject("Turtle");
    turtle.tag = "Player";
    turtle.transform.SetPosition({-6.0f, T::kTurtleStartY, 0.0f});
    auto* body = turtle.AddComponent<Body>();
    body->SetMass(T::kTurtleMass);
    body->SetGravityScale(T::kGravityScale);
    // It only ever goes up and down: the row does the travelling.
    body->SetConstraints(kFreezePositionX | kFreezeRotation);
    turtle.AddComponent<BoxCollider>(Vector2{T::kTurtleWidth, T::kTurtleHeight});
    // The painted layers share one order and draw in the order made: the front waves (order 6)
    // must still wash over the whole figure.
    auto* outfit = turtle.AddComponent<pet::TurtleOutfit>();
    SceneObject& figure = turtle.CreateChild("Figure");
    figure.transform.SetLocalPosition({0.0f, 0.08f, 0.0f});
    figure.transform.SetLocalScale({0.5f, 0.5f, 1.0f});
    for (const char* part : {"legs", "shell", "body", "head"})
        outfit->AddPart(figure, part, Art((std::string("Turtle/") + part).c_str()), 4);
    figure.CreateChild("Face").AddComponent<SpriteRenderer>(Art("Turtle/face"), 4);
    // The wardrobe's wear art is 128 pixels across; each slot shows it at its size on this
    // side-on turtle, whose head is to the right, looking where the row comes from.
    const pet::TurtleOutfit::Slot slots[] = {{"scarf", {0.33f, -0.12f, 0.0f}, 0.34f},
                                             {"shield", {-0.12f, -0.02f, 0.0f}, 0.42f},
                                             {"teddy", {0.12f, -0.26f, 0.0f}, 0.3f},
                                             {"glasses", {0.45f, 0.04f, 0.0f}, 0.3f},
                                             {"hat", {0.42f, 0.25f, 0.0f}, 0.4f}};
    outfit->AddSlots(turtle, slots, 5);
    auto* input = turtle.AddComponent<PlayerInput>();
    input->gameManager = w.game;
    w.game->player = input;
    w.manager->turtle = &turtle;
    w.turtle = &turtle;

    SceneObject& effects = engine.CreateObject("Effects");
    w.feedback = effects.AddComponent<DinghyFeedback>();
    auto& fx = w.feedback->effects;
    fx[DinghyFeedback::kHop].sound = &AudioSource::AddChild(effects, "HopSound", "Sounds/hop");
    fx[DinghyFeedback::kHop].burst = &Burst(effects, "HopSpray", "drop", 8, 2.5f, 9.0f);
    fx[DinghyFeedback::kHop].burst->spread = 120.0f;
    fx[DinghyFeedback::kTooSoon].sound = &AudioSource::AddChild(effects, "TooSoonSound", "Sounds/tooSoon");
    fx[DinghyFeedback::kTooSoon].burst = &Burst(effects, "TooSoonPuff", "puff", 5, 1.2f, 0.0f);
    fx[DinghyFeedback::kClock].sound = &AudioSource::AddChild(effects, "ClockSound", "Sounds/timeBonus");
    fx[DinghyFeedback::kClock].burst = &Burst(effects, "ClockSparkle", "sparkle", 14, 3.0f, 0.0f);
    fx[DinghyFeedback::kCoin].sound = &AudioSource::AddChild(effects, "CoinSound", "Sounds/coin");
    fx[DinghyFeedback::kCoin].burst = &Burst(effects, "CoinSparkle", "sparkle", 10, 2.5f, 0.0f);
    fx[DinghyFeedback::kCoin].burst->color = {1.0f, 0.85f, 0.2f, 1.0f};
    fx[DinghyFeedback::kSplash].sound = &AudioSource::AddChild(effects, "SplashSound", "Sounds/splash");
    fx[DinghyFeedback::kSplash].burst = &Burst(effects, "Splash", "drop", 30, 6.0f, 12.0f);
    fx[DinghyFeedback::kSplash].burst->spread = 100.0f;
    fx[DinghyFeedback::kSplash].burst->size = 0.3f;
    fx[DinghyFeedback::kTimeUp].sound = &AudioSource::AddChild(effects, "TimeUpSound", "Sounds/gameOver");
    fx[DinghyFeedback::kTimeUp].burst = &Burst(effects, "TimeUpPuff", "puff", 24, 3.0f, -2.0f);
    fx[DinghyFeedback::kTimeUp].burst->size = 0.35f;
    return w;
}

void BuildUi(Engine& engine, const World& w) {
    MinigamesManager& m = *w.manager;
    SceneObject& canvas = ui::MakeCanvas(engine, "Canvas", 0);
    const Color ink{0.16f, 0.10f, 0.05f, 1.0f};

    // --- during the run: the score in the middle, the coins to the left, the bar under them
    SceneObject& score = ui::MakeText(canvas, "ScoreText", {0, -110}, {500, 140}, "0", 110, Color::White());
    ui::Anchor(score, {0.5f, 1.0f});
    SceneObject& coinIcon = ui::MakeImage(canvas, "CoinIcon", {80, -110}, {90, 90}, Art("coin"));
    ui::Anchor(coinIcon, {0.0f, 1.0f});
    coinIcon.GetComponent<Image>()->raycastTarget = false;
    SceneObject& coins = ui::MakeText(canvas, "MoneyText", {230, -110}, {200, 100}, "0", 70, Color::White());
    ui::Anchor(coins, {0.0f, 1.0f});
    coins.GetComponent<Text>()->alignment = TextAlign::Left;

    SceneObject& barFrame = ui::MakeImage(canvas, "TimerFrame", {50, -250}, {860, 90}, Art("timerFrame"));
    ui::Anchor(barFrame, {0.5f, 1.0f});
    barFrame.GetComponent<Image>()->raycastTarget = false;
    SceneObject& bar = ui::MakeImage(barFrame, "TimerBar", {0, 0}, {820, 56}, Art("timerFill"));
    auto* barImage = bar.GetComponent<Image>();
    barImage->type = Image::Type::Filled;
    barImage->raycastTarget = false;
    SceneObject& clock = ui::MakeImage(barFrame, "TimerClock", {-470, 0}, {110, 110}, Art("clock"));
    clock.GetComponent<Image>()->raycastTarget = false;
    auto* timer = barFrame.AddComponent<UI_Timer_Manager>();
    timer->timerBar = barImage;
    timer->gameManager = w.game;
    timer->drainRise = T::kDrainRise;

    // Which half does what, at the bottom of each half, over the sea where nothing else is drawn.
    SceneObject& one = ui::Localize(ui::MakeText(canvas, "HopOneLabel", {270, 150}, {460, 90}, "", 56, {1, 1, 1, 0.85f}),
                                    "minigames.dinghy.hint.left");
    ui::Anchor(one, {0.0f, 0.0f});
    SceneObject& two = ui::Localize(ui::MakeText(canvas, "HopTwoLabel", {-270, 150}, {460, 90}, "", 56, {1, 1, 1, 0.85f}),
                                    "minigames.dinghy.hint.right");
    ui::Anchor(two, {1.0f, 0.0f});

    // Above the row, below the bar: nothing of the play sits under it.
    SceneObject& hint = ui::MakeRect(canvas, "StartHint", {0, 330}, {1000, 360});
    ui::MakeImage(hint, "HintBack", {0, 0}, {960, 360}, nullptr, {0.0f, 0.2f, 0.35f, 0.45f})
        .GetComponent<Image>()->raycastTarget = false;
    ui::Localize(ui::MakeText(hint, "HintText", {0, 110}, {920, 90}, "", 72, Color::White()), "minigames.dinghy.hint.start");
    ui::Localize(ui::MakeText(hint, "HintHow", {0, 15}, {920, 80}, "", 46, Color::White()), "minigames.dinghy.hint.how");
    SceneObject& startRanking = ui::Localize(
        ui::MakeButton(hint, "StartRankingButton", {0, -105}, {620, 120}, "", nullptr, {0.0f, 0.0f, 0.0f, 0.3f}),
        "minigames.button.rankings");
    LabelOf(startRanking).color = Color::White();
    LabelOf(startRanking).fontSize = 40;
    hint.AddComponent<StartHint>()->manager = &m;

    // --- game over: the death panel is the run manager's panel, and its retry button is the
    // panel's Restart, which goes through the run manager, so the run panels leave it unbound.
    RunPanels panels = RunPanels::Build(canvas, m,
                                        {.panel = Art("panel"),
                                         .button = Art("button"),
                                         .ink = ink,
                                         .jackpotBack = {0.05f, 0.25f, 0.4f, 0.92f},
                                         .finalScoreKey = "minigames.dinghy.score",
                                         .rankingLabelSize = 36,
                                         .rankingTitleKey = "minigames.dinghy.ranking.title"},
                                        {.score = score.GetComponent<Text>(),
                                         .money = coins.GetComponent<Text>(),
                                         .startRanking = startRanking.GetComponent<Button>()},
                                        /*bindRestart=*/false);
    auto* death = panels.gameOver->AddComponent<DeathPanel>();
    death->retryButton = panels.restart;
    death->endScore = panels.finalScore;
    death->gameManager = w.game;
    w.game->deathPanel = panels.gameOver;

    auto& fx = w.feedback->effects;
    fx[DinghyFeedback::kHop].pop = score.GetComponent<UiRect>();
    fx[DinghyFeedback::kCoin].pop = coins.GetComponent<UiRect>();
    fx[DinghyFeedback::kClock].pop = clock.GetComponent<UiRect>();
    fx[DinghyFeedback::kTimeUp].pop = clock.GetComponent<UiRect>();

    panels.gameOver->SetActive(false);
}

}  // namespace

// The order matters: the UI pass follows the manager, game and feedback pointers without checking
// them.
void BuildDinghyScene(Engine& engine) {
    World w = BuildWorld(engine);
    BuildUi(engine, w);
}
