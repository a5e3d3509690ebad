#include "minigames/jumpup/JumpUpScene.h"

#include "minigames/jumpup/CameraFollow.h"
#include "minigames/jumpup/ClimbFeedback.h"
#include "minigames/jumpup/DeadZone.h"
#include "minigames/jumpup/Enemy.h"
#include "minigames/jumpup/Platform.h"
#include "minigames/jumpup/Spawner.h"
#include "minigames/jumpup/StagePoint.h"
#include "minigames/jumpup/Turtle.h"
#include "minigames/runs/MinigamesManager.h"
#include "minigames/runs/RunPanels.h"
#include "pet/TurtleOutfit.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Trig.h"
#include "platform/input/PointerDispatch.h"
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
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace engine;

namespace JumpUp {
namespace {

// Where a ledge (and a cloud at its height) stands across: a hash of its height, in our own sine
// so that both builds place it alike.
float Ledge(float y) { return static_cast<float>(engine::Sin(y * 12.9898f)) * 3.5f; }

SpritePtr Art(const char* name) { return Resources::LoadSpriteOrPlaceholder(std::string("Minigames/JumpUp/") + name); }
SpritePtr TurtleArt(const char* part) { return Art((std::string("Turtle/") + part).c_str()); }
// The shared climber art, where its pieces match the sizes the colliders are tuned to.
SpritePtr SharedArt(const char* name) { return Resources::LoadSpriteOrPlaceholder(std::string("JumpUp/") + name); }

// The turtle's three painted layers sit just under its face and its five wear slots just over it,
// all above the ledges and under the lava.
constexpr int kFaceOrder = 6;
constexpr int kLavaOrder = 12;
constexpr int kSparkOrder = 13;

constexpr pet::TurtleOutfit::Slot kWearSlots[] = {{"scarf", {0.0f, 0.1f, 0.0f}, 0.28f},
                                   {"shield", {-0.27f, -0.1f, 0.0f}, 0.22f},
                                   {"teddy", {0.22f, -0.15f, 0.0f}, 0.2f},
                                   {"glasses", {0.0f, 0.27f, 0.0f}, 0.35f},
                                   {"hat", {0.0f, 0.39f, 0.0f}, 0.29f}};

// The hint under the turtle goes as soon as the run starts.
struct StartHint : Component {
    Ref<MinigamesManager> manager;
    void OnUpdate() override {
        if (MinigamesManager* m = manager.Get(); m && m->gameStarted) Object().SetActive(false);
    }
};

// The sky darkens from day blue towards night as the turtle climbs, and clouds drift past, so
// the backdrop itself tells how high the run has gone. Clouds are recycled, never made anew.
struct Backdrop : Component {
    std::array<Ref<SceneObject>, 6> clouds;
    float spacing = 6.0f;
    void OnLateUpdate() override {
        Camera* cam = Object().GetComponent<Camera>();
        if (!cam) return;
        const float y = GetTransform().Position().y;
        const float t = std::clamp(y / 600.0f, 0.0f, 1.0f);
        cam->backgroundColor = {0.55f + (0.06f - 0.55f) * t, 0.82f + (0.07f - 0.82f) * t, 0.96f + (0.22f - 0.96f) * t, 1.0f};
        const float bottom = y - cam->orthographicSize - 1.5f;
        for (auto& ref : clouds) {
            SceneObject* c = ref.Get();
            if (!c) continue;
            Vector3 p = c->transform.Position();
            if (p.y >= bottom) continue;
            p.y += spacing * static_cast<float>(clouds.size());
            // A fixed scatter by height keeps runs and screenshots repeatable.
            p.x = Ledge(p.y);
            c->transform.SetPosition(p);
        }
    }
};

// The ledge the turtle waits on before the first drag. It stays where it is and always gives a
// plain bounce, so whenever the player starts, at once or after looking around, the first bounce
// is the same and lands back on it.
struct StartLedge : Component {
    float power = 0.0f;
    void OnTriggerEnter(const Contact& c) override {
        if (!c.other || c.other->name != "Turtle" || c.relativeVelocity.y > 0.0f) return;
        if (auto* body = dynamic_cast<Body*>(c.otherBody)) body->SetVelocity({body->Velocity().x, power});
    }
};

Template PlatformTemplate() {
    return {"Platform", [](SceneObject& o) {
                o.AddComponent<SpriteRenderer>(Art("platform"), 1);
                auto* box = o.AddComponent<BoxCollider>(Vector2{Tuning::kPlatformWidth, Tuning::kPlatformHeight});
                // Pass-through from below, as every climber expects; the landing test is the velocity's sign.
                box->SetTrigger(true);
                auto* p = o.AddComponent<Platform>(Tuning::kPower);

                SceneObject& spring = o.CreateChild("Spring");
                spring.transform.SetLocalPosition({0.0f, 0.38f, 0.0f});
                spring.AddComponent<SpriteRenderer>(SharedArt("spring"), 2);
                spring.SetActive(false);
                p->spring = &spring;

                SceneObject& snail = o.CreateChild("Snail");
                snail.transform.SetLocalPosition({0.0f, 0.42f, 0.0f});
                snail.AddComponent<SpriteRenderer>(SharedArt("snail"), 2);
                auto* snailBox = snail.AddComponent<BoxCollider>(Vector2{Tuning::kSnailWidth, Tuning::kSnailHeight});
                snailBox->SetTrigger(true);
                snail.AddComponent<Enemy>();
                snail.SetActive(false);
                p->snailSprite = &snail;
            }};
}

Template CoinTemplate() {
    return {"Coin", [](SceneObject& o) {
                o.AddComponent<SpriteRenderer>(SharedArt("coin"), 1);
                auto* c = o.AddComponent<CircleCollider>(0.28f);
                c->SetTrigger(true);
            }};
}

Template StagePointTemplate() {
    return {"StagePoint", [](SceneObject& o) {
                // As wide as any view, so no climb can pass a stage's top without touching it.
                auto* box = o.AddComponent<BoxCollider>(Vector2{40.0f, 0.4f});
                box->SetTrigger(true);
                o.AddComponent<StagePoint>();
                SceneObject& line = o.CreateChild("Line");
                line.AddComponent<SpriteRenderer>(Art("line"), 0);
                SceneObject& flag = o.CreateChild("Flag");
                flag.transform.SetLocalPosition({-3.9f, 0.55f, 0.0f});
                flag.AddComponent<SpriteRenderer>(Art("flag"), 1);
            }};
}

struct World {
    SceneObject* turtle = nullptr;
    SceneObject* camera = nullptr;
    MinigamesManager* manager = nullptr;
    Spawner* spawner = nullptr;
};

World BuildWorld(Engine& engine) {
    World w;
    PhysicsWorld::Of(engine);

    SceneObject& managerObject = engine.CreateObject("MinigamesManager");
    w.manager = managerObject.AddComponent<MinigamesManager>();
    w.manager->gameName = "JumpUp";

    // The sky's colour at the ground; the backdrop darkens it as the camera climbs.
    SceneObject& camera = Camera::MakeMain(engine, {0.55f, 0.82f, 0.96f, 1.0f}, Tuning::kCameraSize, {0.0f, 5.0f}).Object();
    auto* backdrop = camera.AddComponent<Backdrop>();
    for (std::size_t i = 0; i < backdrop->clouds.size(); ++i) {
        SceneObject& cloud = engine.CreateObject("Cloud");
        const float y = -2.0f + backdrop->spacing * static_cast<float>(i);
        cloud.transform.SetPosition({Ledge(y), y, 0.0f});
        cloud.AddComponent<SpriteRenderer>(Art("cloud"), -5);
        backdrop->clouds[i] = &cloud;
    }
    w.camera = &camera;

    // The first ledge the turtle stands on.
    SceneObject& ground = engine.CreateObject("Ground");
    ground.AddComponent<SpriteRenderer>(Art("platform"), 1);
    ground.AddComponent<BoxCollider>(Vector2{Tuning::kPlatformWidth, Tuning::kPlatformHeight})->SetTrigger(true);
    ground.AddComponent<StartLedge>()->power = Tuning::kPower;

    SceneObject& turtle = engine.CreateObject("Turtle");
    turtle.tag = "Player";
    turtle.transform.SetPosition({0.0f, Tuning::kTurtleStartY, 0.0f});
    // Tinted layers under the face that the player's colours paint, then the wear slots over it,
    // sized to this small head as the home turtle's are to its own.
    turtle.AddComponent<SpriteRenderer>(TurtleArt("face"), kFaceOrder);
    auto* outfit = turtle.AddComponent<pet::TurtleOutfit>();
    int order = kFaceOrder - 3;
    for (const char* part : {"legs", "shell", "head"}) outfit->AddPart(turtle, part, TurtleArt(part), order++);
    outfit->AddSlots(turtle, kWearSlots, kFaceOrder + 1);
    auto* body = turtle.AddComponent<Body>();
    body->SetGravityScale(Tuning::kGravityScale);
    body->SetMass(Tuning::kTurtleMass);
    body->SetConstraints(kFreezeAll);
    turtle.AddComponent<BoxCollider>(Vector2{Tuning::kTurtleSize, Tuning::kTurtleSize});
    auto* jumper = turtle.AddComponent<Turtle>();
    jumper->manager = w.manager;
    w.turtle = &turtle;
    w.manager->turtle = &turtle;

    auto* follow = camera.AddComponent<CameraFollow>();
    follow->Turtle = &turtle;
    follow->manager = w.manager;

    SceneObject& deadZone = engine.CreateObject("DeadZone");
    deadZone.transform.SetPosition({0.0f, -10.0f, 0.0f});
    // Deep as well as wide: whatever the rise skipped over in one frame still falls inside it.
    auto* zoneBox = deadZone.AddComponent<BoxCollider>(Vector2{40.0f, 40.0f});
    zoneBox->SetOffset({0.0f, -20.0f});
    zoneBox->SetTrigger(true);
    SceneObject& lava = deadZone.CreateChild("Lava");
    lava.transform.SetLocalPosition({0.0f, -0.4f, 0.0f});
    lava.AddComponent<SpriteRenderer>(Art("deadzone"), kLavaOrder);
    deadZone.AddComponent<DeadZone>()->Turtle = &turtle;

    SceneObject& spawnerObject = engine.CreateObject("Spawner");
    auto* spawner = spawnerObject.AddComponent<Spawner>();
    spawner->tileTemplate = PlatformTemplate();
    spawner->stagePoint = StagePointTemplate();
    spawner->coinTemplate = CoinTemplate();
    w.spawner = spawner;
    return w;
}

void BuildUi(Engine& engine, const World& w) {
    MinigamesManager& m = *w.manager;
    SceneObject& canvas = ui::MakeCanvas(engine, "Canvas", 0);
    const Color ink{0.16f, 0.10f, 0.05f, 1.0f};

    // --- during the run, in ink: white text vanished whenever a cloud drifted behind it
    SceneObject& score = ui::MakeText(canvas, "ScoreText", {0, -110}, {700, 140}, "0", 110, ink);
    ui::Anchor(score, {0.5f, 1.0f});
    SceneObject& coinIcon = ui::MakeImage(canvas, "CoinIcon", {80, -110}, {90, 90}, SharedArt("coin"));
    ui::Anchor(coinIcon, {0.0f, 1.0f});
    coinIcon.GetComponent<Image>()->raycastTarget = false;
    SceneObject& coins = ui::MakeText(canvas, "MoneyText", {230, -110}, {200, 100}, "0", 70, ink);
    ui::Anchor(coins, {0.0f, 1.0f});
    coins.GetComponent<Text>()->alignment = TextAlign::Left;

    // Under the turtle's ledge, so neither hides the other and a press on the turtle is never
    // taken by the ranking button.
    SceneObject& hint = ui::MakeRect(canvas, "StartHint", {0, -790}, {1000, 260});
    ui::Localize(ui::MakeText(hint, "HintText", {0, 40}, {1000, 120}, "", 56, Color::White()), "minigames.jumpup.hint.start");
    SceneObject& startRanking = ui::Localize(
        ui::MakeButton(hint, "StartRankingButton", {0, -80}, {620, 120}, "", nullptr, {0.0f, 0.0f, 0.0f, 0.3f}),
        "minigames.button.rankings");
    LabelOf(startRanking).color = Color::White();
    LabelOf(startRanking).fontSize = 38;
    hint.AddComponent<StartHint>()->manager = &m;
    // Every press on the play area holds the turtle, but one on the start screen's ranking button
    // (which a signed-out player's press passes through) starts no climb.
    if (auto* pointer = engine.GetSubsystem<PointerDispatch>()) {
        pointer->SetPicker([held = Ref<SceneObject>(w.turtle), shown = Ref<SceneObject>(&startRanking),
                            ui = Ref<SceneObject>(&canvas)](Vector2 p) -> SceneObject* {
            const SceneObject* h = shown.Get();
            const Canvas* c = ui.Get() ? ui.Get()->GetComponent<Canvas>() : nullptr;
            const Camera* cam = Camera::Main();
            if (h && h->ActiveInHierarchy() && c && cam) {
                const Vector3 s = cam->WorldToScreenPoint({p.x, p.y, 0.0f});
                if (h->GetComponent<UiRect>()->ContainsCanvasPoint(c->ScreenToCanvas({s.x, s.y}))) return nullptr;
            }
            return held.Get();
        });
    }

    RunPanels::Build(canvas, m,
                     {.panel = Art("panel"),
                      .button = Art("button"),
                      .ink = ink,
                      .jackpotBack = {0.2f, 0.1f, 0.3f, 0.9f},
                      .rankingLabelSize = 34,
                      .rankingTitleKey = "minigames.jumpup.ranking.title"},
                     {.score = score.GetComponent<Text>(),
                      .money = coins.GetComponent<Text>(),
                      .startRanking = startRanking.GetComponent<Button>()})
        .gameOver->SetActive(false);

    // --- feedback
    SceneObject& flash = ui::MakeImage(canvas, "EndFlash", {0, 0}, {2400, 2400}, nullptr, {1.0f, 0.45f, 0.1f, 0.0f});
    flash.GetComponent<Image>()->raycastTarget = false;
    flash.SetActive(false);
    SceneObject& fx = engine.CreateObject("Feedback");
    auto* feedback = fx.AddComponent<ClimbFeedback>();
    feedback->manager = &m;
    feedback->turtle = w.turtle->GetComponent<Body>();
    feedback->spawner = w.spawner;
    feedback->scoreText = score.GetComponent<Text>();
    feedback->flash = flash.GetComponent<Image>();
    feedback->bounceSpeed = Tuning::kPower * 0.5f;
    feedback->springSpeed = Tuning::kPower * 1.5f;
    const auto burst = [&fx](const char* name, Color color, int count, float speed) {
        auto* b = fx.CreateChild(name).AddComponent<ParticleBurst>();
        b->sprite = Art("spark");
        b->color = color;
        b->count = count;
        b->sortingOrder = kSparkOrder;
        b->size = 0.3f;
        b->minSpeed = speed * 0.5f;
        b->maxSpeed = speed;
        b->minLifetime = 0.25f;
        b->maxLifetime = 0.5f;
        return b;
    };
    feedback->coinSparkle = burst("CoinSparkle", {1.0f, 0.85f, 0.25f, 1.0f}, 10, 4.0f);
    feedback->springStars = burst("SpringStars", Color::White(), 14, 6.0f);
    feedback->bounceSound = &AudioSource::AddChild(fx, "BounceSound", "Sounds/bounce");
    feedback->springSound = &AudioSource::AddChild(fx, "SpringSound", "Sounds/spring");
    feedback->coinSound = &AudioSource::AddChild(fx, "CoinSound", "Sounds/coin");
    feedback->stageSound = &AudioSource::AddChild(fx, "StageSound", "Sounds/point");
    feedback->endSound = &AudioSource::AddChild(fx, "EndSound", "Sounds/gameOver");
}

}  // namespace
}  // namespace JumpUp

void BuildJumpUpScene(Engine& engine) {
    JumpUp::World w = JumpUp::BuildWorld(engine);
    JumpUp::BuildUi(engine, w);
}
