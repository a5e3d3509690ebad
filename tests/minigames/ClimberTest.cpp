#include "ClimberAutoplayer.h"
#include "Fairness.h"

#include "minigames/jumpup/CameraFollow.h"
#include "minigames/jumpup/DeadZone.h"
#include "minigames/jumpup/Enemy.h"
#include "minigames/jumpup/JumpUpScene.h"
#include "minigames/jumpup/Platform.h"
#include "minigames/jumpup/Spawner.h"
#include "minigames/jumpup/StagePoint.h"
#include "minigames/jumpup/Turtle.h"
#include "minigames/runs/MinigamesManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace engine;

namespace {

// The climber's scene as the game loads it: the same builder, objects and art, at build index 3.
struct ClimberScene {
    static bool Reset() {
        StaticState::ResetAll();
        Screen::SetSize(1080, 1920);
        return true;
    }
    bool reset = Reset();
    std::unique_ptr<SaveStore> store = SaveStore::InMemory();
    Engine engine;
    RuntimeSystems systems = InstallRuntime(engine);

    ClimberScene() {
        SaveStore::SetCurrent(store.get());
        engine.RegisterScene(0, "Home", [](Engine&) {});
        engine.RegisterScene(3, "JumpUp", BuildJumpUpScene);
    }
    ~ClimberScene() {
        SaveStore::SetCurrent(nullptr);
        StaticState::ResetAll();
    }

    void Load(std::uint64_t seed = 1) {
        Random::Seed(seed);
        engine.LoadScene(3);
        Frame();
    }
    void Frame() { engine.Frame(1.0 / 60.0); }
    MinigamesManager& Manager() { return *MinigamesManager::Instance(); }
    SceneObject& TurtleObject() {
        SceneObject* t = engine.Find("Turtle");
        if (!t) throw std::runtime_error("the turtle is gone");
        return *t;
    }
    JumpUp::Spawner& TheSpawner() { return *JumpUp::Spawner::Instance.Get(); }

    std::vector<JumpUp::Platform*> PlatformsBetween(float low, float high) {
        std::vector<JumpUp::Platform*> out;
        for (auto* p : engine.FindObjectsOfType<JumpUp::Platform>()) {
            const float y = p->GetTransform().Position().y;
            if (p->Object().name == "Platform(Clone)" && y >= low && y <= high) out.push_back(p);
        }
        return out;
    }
    std::vector<float> PlatformHeights() {
        std::vector<float> ys;
        for (auto* p : PlatformsBetween(-1e9f, 1e9f)) ys.push_back(p->GetTransform().Position().y);
        std::sort(ys.begin(), ys.end());
        return ys;
    }
    std::vector<float> CoinHeights() {
        std::vector<float> ys;
        for (const auto& o : engine.Objects())
            if (o->name == "Coin" && !o->IsRemoved()) ys.push_back(o->transform.Position().y);
        std::sort(ys.begin(), ys.end());
        return ys;
    }
    std::vector<std::pair<float, int>> Markers() {
        std::vector<std::pair<float, int>> out;
        for (auto* s : engine.FindObjectsOfType<JumpUp::StagePoint>()) out.push_back({s->GetTransform().Position().y, s->stage});
        std::sort(out.begin(), out.end());
        return out;
    }
    // Unlocks the turtle as the first drag would, and puts it somewhere.
    void Release(Vector3 at, Vector2 velocity) {
        auto* body = TurtleObject().GetComponent<Body>();
        body->SetConstraints(kFreezeNone);
        TurtleObject().transform.SetPosition(at);
        body->SetVelocity(velocity);
    }
};

struct ClimberFixture : ::testing::Test, ClimberScene {};

std::vector<float> Steps(float first, float step, int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) out.push_back(first + step * static_cast<float>(i));
    return out;
}

TEST_F(ClimberFixture, TheFirstStageHasSixteenLedgesSixteenCoinsAndOneMarker) {
    Load();
    EXPECT_EQ(PlatformHeights(), Steps(3.0f, 3.0f, 16));
    EXPECT_EQ(CoinHeights(), Steps(2.5f, 2.5f, 16));
    EXPECT_EQ(Markers(), (std::vector<std::pair<float, int>>{{50.0f, 2}}));
    EXPECT_EQ(TheSpawner().currentStage, 1);
    const float left = TheSpawner().cameraBoundsmin.x, right = TheSpawner().cameraBoundsmax.x;
    EXPECT_FLOAT_EQ(left, -4.5f);
    EXPECT_FLOAT_EQ(right, 4.5f);
    for (auto* p : PlatformsBetween(0, 50)) {
        EXPECT_EQ(p->platformSpeed, 1.0f);
        EXPECT_EQ(p->minimalRange, left);
        EXPECT_EQ(p->maximalRange, right);
    }
}

TEST_F(ClimberFixture, TouchingTheMarkerBuildsTheNextStageOnce) {
    Load();
    Release({0.0f, 50.0f, 0.0f}, {0.0f, 0.0f});
    Frame();
    EXPECT_EQ(TheSpawner().currentStage, 2);
    EXPECT_EQ(PlatformsBetween(51, 99).size(), 16u);
    for (auto* p : PlatformsBetween(51, 99)) EXPECT_EQ(p->platformSpeed, 2.0f);
    const auto ys = PlatformHeights();
    EXPECT_EQ(std::vector<float>(ys.begin() + 16, ys.end()), Steps(53.0f, 3.0f, 16));
    const auto coins = CoinHeights();  // the first stage's under the risen dead zone are gone
    ASSERT_GE(coins.size(), 16u);
    EXPECT_EQ(std::vector<float>(coins.end() - 16, coins.end()), Steps(52.5f, 2.5f, 16));
    EXPECT_EQ(Markers(), (std::vector<std::pair<float, int>>{{100.0f, 3}}));
    // The old marker stays in the world without its behaviour.
    int markers = 0;
    for (const auto& o : engine.Objects()) markers += o->name == "StagePoint(Clone)" ? 1 : 0;
    EXPECT_EQ(markers, 2);

    // Away and back again: nothing more is built.
    Release({0.0f, 45.0f, 0.0f}, {0.0f, 0.0f});
    Frame();
    Release({0.0f, 50.0f, 0.0f}, {0.0f, 0.0f});
    Frame();
    EXPECT_EQ(PlatformsBetween(51, 150).size(), 16u);
    EXPECT_EQ(CoinHeights(), coins);
    EXPECT_EQ(Markers(), (std::vector<std::pair<float, int>>{{100.0f, 3}}));
    EXPECT_EQ(TheSpawner().currentStage, 2);
}

TEST_F(ClimberFixture, LedgesMoveFasterEveryOtherStage) {
    Load();
    const float expected[] = {1, 2, 2, 3, 3, 4};
    for (int stage = 2; stage <= 6; ++stage) TheSpawner().GenerateNewTile(stage);
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        const float base = 50.0f * static_cast<float>(stage - 1);
        auto tiles = PlatformsBetween(base + 1, base + 49);
        ASSERT_EQ(tiles.size(), 16u);
        for (auto* p : tiles) EXPECT_EQ(p->platformSpeed, expected[stage - 1]);
    }
}

TEST_F(ClimberFixture, LedgesSwingBetweenTheEdgesOfTheView) {
    Load();
    Frame();
    JumpUp::Platform* p = PlatformsBetween(0, 50).front();
    EXPECT_FALSE(p->MovingRight());
    const float x0 = p->GetTransform().Position().x;
    engine.Frame(0.02);
    EXPECT_NEAR(p->GetTransform().Position().x, x0 - 0.02f, 1e-4f);  // speed 1, one step, leftwards first
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 1200; ++i) {
        engine.Frame(0.02);
        lo = std::min(lo, p->GetTransform().Position().x);
        hi = std::max(hi, p->GetTransform().Position().x);
    }
    EXPECT_NEAR(lo, -4.5f, 0.03f);
    EXPECT_NEAR(hi, 4.5f, 0.03f);
}

TEST_F(ClimberFixture, KindsAreOneInFiveSpringsAndOneInFiveSnailsNeverOnStagePlatforms) {
    Load(5);
    for (int stage = 2; stage <= 20; ++stage) TheSpawner().GenerateNewTile(stage);
    Frame();
    int boosters = 0, snails = 0, total = 0;
    for (auto* p : PlatformsBetween(0, 1e9f)) {
        ++total;
        const bool snail = p->snailSprite->ActiveSelf();
        EXPECT_EQ(p->spring->ActiveSelf(), p->booster);
        EXPECT_FALSE(snail && p->booster);
        boosters += p->booster ? 1 : 0;
        snails += snail ? 1 : 0;
    }
    EXPECT_EQ(total, 320);
    EXPECT_NEAR(boosters, 64, 25);
    EXPECT_NEAR(snails, 64, 25);
}

// A ledge and a falling or rising turtle on their own, so nothing else moves the turtle.
struct BounceFixture : ::testing::Test {
    bool reset = ClimberScene::Reset();
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Of(engine);

    Body& MakeTurtle(Vector2 at, Vector2 velocity) {
        SceneObject& t = engine.CreateObject("Turtle");
        t.transform.SetPosition({at.x, at.y, 0});
        auto* body = t.AddComponent<Body>();
        body->SetGravityScale(0.0f);
        t.AddComponent<BoxCollider>(Vector2{0.8f, 0.8f});
        body->SetVelocity(velocity);
        return *body;
    }
    JumpUp::Platform& MakeLedge(bool booster) {
        SceneObject& o = engine.CreateObject("Platform");
        o.AddComponent<BoxCollider>(Vector2{2.0f, 0.3f})->SetTrigger(true);
        auto* p = o.AddComponent<JumpUp::Platform>(16.0f);
        p->platformSpeed = 0.0f;
        p->booster = booster;
        return *p;
    }
    ~BounceFixture() override { StaticState::ResetAll(); }
};

TEST_F(BounceFixture, OnlyALandingTurtleIsSentUpAndABoosterSendsItTwiceAsFast) {
    struct Case {
        const char* what;
        bool booster;
        float vy;
        float expectVy;
    };
    const Case cases[] = {
        {"plain landing", false, -3.0f, 16.0f},
        {"booster landing", true, -3.0f, 32.0f},
        {"plain from below", false, 3.0f, 3.0f},
        {"booster from below", true, 3.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JumpUp::Platform& ledge = MakeLedge(c.booster);
        Body& turtle = MakeTurtle({0.4f, c.vy < 0 ? 0.7f : -0.7f}, {1.5f, c.vy});
        for (int i = 0; i < 10 && turtle.Velocity().y == c.vy; ++i) engine.Frame(0.02);
        EXPECT_FLOAT_EQ(turtle.Velocity().y, c.expectVy);
        EXPECT_FLOAT_EQ(turtle.Velocity().x, 1.5f);
        engine.Destroy(&ledge.Object());
        engine.Destroy(&turtle.Object());
        engine.Frame(0.02);
    }
}

// Where the turtle starts against a still snail, and how it moves: only one that comes down on
// the snail's body ends the run.
TEST_F(ClimberFixture, ASnailEndsTheRunOnlyWhenTheTurtleComesDownOnIt) {
    struct Case {
        const char* what;
        float dx, feet;  // turtle centre from the snail's centre; its feet from the snail's top
        Vector2 velocity;
        bool over;
    };
    const float half = JumpUp::Tuning::kTurtleSize / 2.0f, snailHalf = JumpUp::Tuning::kSnailWidth / 2.0f;
    const Case cases[] = {
        {"landing slowly on top", 0.0f, 0.05f, {0.0f, -4.0f}, true},
        {"landing fast on top", 0.2f, 0.1f, {0.0f, -25.0f}, true},
        {"landing on its edge", half + snailHalf - 0.1f, 0.05f, {0.0f, -6.0f}, true},
        {"rising through it", 0.0f, -0.9f, {0.0f, 6.0f}, false},
        {"falling past its side", half + snailHalf - 0.01f, 0.05f, {0.0f, -6.0f}, false},
        {"already level, moving into its side", half + snailHalf + 0.05f, -0.2f, {-3.0f, -0.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        Manager().StartGame();
        JumpUp::Platform* p = PlatformsBetween(20, 40).front();
        p->platformSpeed = 0.0f;
        SceneObject& snail = *p->snailSprite;
        snail.SetActive(true);
        const Vector3 s = snail.transform.Position();
        const float snailTop = s.y + JumpUp::Tuning::kSnailHeight / 2.0f;
        Release({s.x + c.dx, snailTop + c.feet + half, 0.0f}, c.velocity);
        TurtleObject().GetComponent<Body>()->SetGravityScale(0.0f);
        for (int i = 0; i < 6; ++i) Frame();
        EXPECT_EQ(Manager().gameOverPanel->ActiveSelf(), c.over);
    }
}

TEST_F(ClimberFixture, NoScoreAndNoCameraMoveUntilAboveHeightFive) {
    Load();
    SceneObject& cam = *engine.Find("Main Camera");
    auto* follow = cam.GetComponent<JumpUp::CameraFollow>();
    for (float y : {4.9f, 5.0f}) {
        TurtleObject().transform.SetPosition({0, y, 0});
        Frame();
        EXPECT_EQ(Manager().score, 0.0f);
        EXPECT_EQ(cam.transform.Position(), (Vector3{0, 5, -10}));
        EXPECT_EQ(Manager().scoreText[0]->text, "0");
    }
    EXPECT_EQ(follow->turtlePositionY, 5.0f);
    TurtleObject().transform.SetPosition({1, 7.4f, 0});
    Frame();
    EXPECT_FLOAT_EQ(Manager().score, 7.4f);
    EXPECT_EQ(cam.transform.Position(), (Vector3{0, 7.4f, -10}));
    EXPECT_EQ(Manager().scoreText[0]->text, "7");
    // Falling back changes neither.
    TurtleObject().transform.SetPosition({1, 6.0f, 0});
    Frame();
    EXPECT_FLOAT_EQ(Manager().score, 7.4f);
    EXPECT_EQ(cam.transform.Position(), (Vector3{0, 7.4f, -10}));
    EXPECT_EQ(engine.Find("DeadZone")->transform.Position(), (Vector3{0, 7.4f - 10.0f, 0}));
}

TEST_F(ClimberFixture, OneCoinAddsExactlyOne) {
    Load();
    SceneObject* coin = nullptr;
    for (const auto& o : engine.Objects())
        if (o->name == "Coin" && o->transform.Position().y == 2.5f) coin = o.get();
    ASSERT_NE(coin, nullptr);
    Ref<SceneObject> coinRef(coin);
    TurtleObject().transform.SetPosition(coin->transform.Position());
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Manager().money, 1);
    EXPECT_FALSE(coinRef);
    EXPECT_EQ(Manager().moneyText[0]->text, "0");  // refreshed at the next new height
}

TEST_F(ClimberFixture, TheFirstDragStartsTheRunAndSteersOnlySideways) {
    Load();
    Camera* cam = Camera::Main();
    auto* body = TurtleObject().GetComponent<Body>();
    EXPECT_EQ(body->Constraints(), kFreezeAll);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(TurtleObject().transform.Position().y, JumpUp::Tuning::kTurtleStartY);  // held still

    const Vector3 s = cam->WorldToScreenPoint(TurtleObject().transform.Position());
    systems.input->QueuePointerDown({s.x, s.y});
    Frame();
    EXPECT_FALSE(Manager().gameStarted);
    const Vector3 to = cam->WorldToScreenPoint({2.0f, 0.0f, 0.0f});
    systems.input->QueuePointerMove({to.x, s.y - 300.0f});
    Frame();
    EXPECT_TRUE(Manager().gameStarted);
    EXPECT_EQ(body->Constraints(), kFreezeNone);
    EXPECT_NEAR(TurtleObject().transform.Position().x, 2.0f, 1e-4f);
    EXPECT_LT(TurtleObject().transform.Position().y, 1.5f);  // the pointer's height is ignored
    Frame();
    EXPECT_FALSE(engine.Find("StartHint"));
}

// On a phone the thumb steers from below the turtle: a press anywhere on the play area holds it,
// and it moves by the finger's own movement, keeping its distance, never jumping to the finger.
TEST_F(ClimberFixture, APressBelowTheTurtleHoldsItAndItMovesByTheFingersMovement) {
    struct Case {
        const char* what;
        Vector2 press;  // from the turtle, in screen pixels (y upwards)
        float move;     // the finger's movement to the right
    };
    const Case cases[] = {
        {"under the turtle", {0.0f, -300.0f}, 200.0f},
        {"below and to its right", {150.0f, -300.0f}, -250.0f},
        {"on the turtle", {0.0f, 0.0f}, 120.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        Camera* cam = Camera::Main();
        const Vector3 s = cam->WorldToScreenPoint(TurtleObject().transform.Position());
        const Vector2 press{s.x + c.press.x, s.y + c.press.y};
        systems.input->QueuePointerDown(press);
        Frame();
        systems.input->QueuePointerMove({press.x + c.move, press.y});
        Frame();
        EXPECT_TRUE(Manager().gameStarted);
        const Vector3 now = cam->WorldToScreenPoint(TurtleObject().transform.Position());
        EXPECT_NEAR(now.x, s.x + c.move, 0.5f) << "the turtle moved as far as the finger did";
        EXPECT_GE(now.y - press.y, -c.press.y - 20.0f) << "and is still above the thumb";
        systems.input->QueuePointerUp({press.x + c.move, press.y});
        Frame();
    }
    // A press on the start screen's ranking button is the button's, whoever is signed in.
    Load();
    SceneObject* ranking = engine.Find("StartRankingButton");
    ASSERT_TRUE(ranking);
    const RectF r = ranking->GetComponent<UiRect>()->CanvasRect();
    const Canvas* canvas = ranking->Parent()->Parent()->GetComponent<Canvas>();
    ASSERT_TRUE(canvas);
    const Vector2 on = canvas->CanvasToScreen({r.x + r.w / 2, r.y + r.h / 2});
    systems.input->QueuePointerDown(on);
    Frame();
    systems.input->QueuePointerMove({on.x + 100.0f, on.y});
    Frame();
    EXPECT_FALSE(Manager().gameStarted);
}

TEST_F(ClimberFixture, FallingIntoTheDeadZoneEndsTheRunAndItSweepsLedgesAway) {
    Load();
    Manager().StartGame();
    TurtleObject().transform.SetPosition({0, 30.0f, 0});
    Frame();  // the zone rises to 20
    EXPECT_EQ(engine.Find("DeadZone")->transform.Position().y, 20.0f);
    Frame();
    EXPECT_TRUE(PlatformsBetween(0, 19.9f).empty());
    EXPECT_FALSE(PlatformsBetween(21, 50).empty());
    Ref<SceneObject> turtle(&TurtleObject());
    Release({0, 19.0f, 0}, {0, -1.0f});
    Frame();
    EXPECT_TRUE(Manager().gameOverPanel->ActiveSelf());
    EXPECT_EQ(Manager().scoreText[1]->text, "Score: 30");
    EXPECT_FALSE(turtle);
    EXPECT_FLOAT_EQ(store->GetFloat("JumpUp"), 30.0f);
}

// Every event of the climb is heard, and the ones a player should notice are seen: each case
// makes one event happen on the real scene and names the one speaker that must sound for it.
TEST_F(ClimberFixture, EveryEventOfTheClimbHasItsSoundAndItsEffect) {
    const char* const speakers[] = {"BounceSound", "SpringSound", "CoinSound", "StageSound", "EndSound"};
    struct Case {
        const char* what;
        std::function<void(ClimberScene&)> make;
        const char* heard;
        const char* burst;  // a burst that must be showing, or none
    };
    // Sends the turtle down onto the lowest ledge, cleared of its snail, with or without a spring.
    const auto landOnLedge = [](bool spring) {
        return [spring](ClimberScene& f) {
            JumpUp::Platform* ledge = f.PlatformsBetween(2.9f, 3.1f).front();
            ledge->booster = spring;
            if (SceneObject* snail = ledge->snailSprite.Get()) snail->SetActive(false);
            const Vector3 at = ledge->GetTransform().Position();
            f.Release({at.x, at.y + 0.7f, 0.0f}, {0.0f, -2.0f});
        };
    };
    const Case cases[] = {
        {"a bounce off a ledge", landOnLedge(false), "BounceSound", nullptr},
        {"a bounce off a spring", landOnLedge(true), "SpringSound", "SpringStars"},
        {"a coin", [](ClimberScene& f) {
             for (const auto& o : f.engine.Objects())
                 if (o->name == "Coin" && o->transform.Position().y == 5.0f) f.Release(o->transform.Position(), {0.0f, 0.0f});
         }, "CoinSound", "CoinSparkle"},
        {"a new stage", [](ClimberScene& f) { f.Release({0.0f, 50.0f, 0.0f}, {0.0f, 0.0f}); }, "StageSound", nullptr},
        {"the end of the run", [](ClimberScene& f) { f.Release({0.0f, -11.0f, 0.0f}, {0.0f, -1.0f}); }, "EndSound", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        Manager().StartGame();
        for (int i = 0; i < 5; ++i) Frame();
        for (const char* quiet : speakers)
            EXPECT_FALSE(engine.Find(quiet)->GetComponent<AudioSource>()->IsPlaying()) << quiet << " before anything happened";
        c.make(*this);
        for (int i = 0; i < 30 && !engine.Find(c.heard)->GetComponent<AudioSource>()->IsPlaying(); ++i) Frame();
        for (const char* speaker : speakers)
            EXPECT_EQ(engine.Find(speaker)->GetComponent<AudioSource>()->IsPlaying(), std::string(speaker) == c.heard) << speaker;
        if (c.burst) {
            EXPECT_GT(engine.Find(c.burst)->GetComponent<ParticleBurst>()->LiveParticles(), 0);
        }
    }
    // What the last two cases showed: the height popping for a new stage, the lava's flash at the end.
    Load();
    Manager().StartGame();
    Frame();
    Text& height = *engine.Find("ScoreText")->GetComponent<Text>();
    const float normal = height.fontSize;
    Release({0.0f, 50.0f, 0.0f}, {0.0f, 0.0f});
    Frame();
    EXPECT_GT(height.fontSize, normal * 1.1f) << "the height pops";
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(height.fontSize, normal) << "and settles";
    Release({0.0f, 20.0f, 0.0f}, {0.0f, -1.0f});
    for (int i = 0; i < 3 && !Manager().Over(); ++i) Frame();
    ASSERT_TRUE(Manager().Over());
    // Find sees only what is showing.
    EXPECT_NE(engine.Find("EndFlash"), nullptr);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(engine.Find("EndFlash"), nullptr) << "the flash fades";
}

// Left below the zone they can never be reached, and a long run would otherwise carry them all.
TEST_F(ClimberFixture, TheRisingDeadZoneFreesTheCoinsAndStageFlagsBelowIt) {
    Load();
    Manager().StartGame();
    auto count = [&](const char* name, float low, float high) {
        int n = 0;
        for (const auto& o : engine.Objects()) {
            const float y = o->transform.Position().y;
            if (o->name == name && !o->Parent() && !o->IsRemoved() && y >= low && y < high) ++n;
        }
        return n;
    };
    JumpUp::Spawner::Instance->GenerateNewTile(2);
    Frame();
    ASSERT_GT(count("Coin", -1e9f, 30.0f), 0);
    ASSERT_GT(count("StagePoint(Clone)", -1e9f, 1e9f), 0);
    const int coinsAbove = count("Coin", 30.0f, 1e9f);
    ASSERT_GT(coinsAbove, 0);
    TurtleObject().transform.SetPosition({0, 40.0f, 0});
    Frame();  // the zone rises to 30
    Frame();
    EXPECT_EQ(count("Coin", -1e9f, 30.0f), 0);
    EXPECT_EQ(count("StagePoint(Clone)", -1e9f, 30.0f), 0);
    EXPECT_EQ(count("Coin", 30.0f, 1e9f), coinsAbove) << "what can still be reached stays";
}

TEST_F(ClimberFixture, ExitAfterARunPaysCoinsAndHappiness) {
    Load();
    store->SetFloat("happy", 40.0f);
    Manager().money = 3;
    Manager().GameOver();
    Manager().Exit();
    Frame();
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    EXPECT_FLOAT_EQ(store->GetFloat("money"), 3.0f);
    EXPECT_FLOAT_EQ(store->GetFloat("happy"), 50.0f);
}

// A run of the climber played by the autoplayer, frame by frame as the program plays an input
// file: the player's actions for a frame are queued before it, what it shows is seen after it.
struct AutoRun {
    double runSeconds = 0;  // from the first drag to game over (or to the cap)
    float score = 0;
    int coins = 0;
    bool over = false;
    double endedAt = 0;     // seconds since the scene opened
    std::vector<std::string> input;  // what the player did, as an input file's lines
};

AutoRun PlayClimber(ClimberScene& f, std::uint32_t seed, ClimberAutoplayer::Limits limits, double startAt, double capSeconds) {
    f.systems.input->QueuePointerUp({0.0f, 0.0f});  // the last run's finger is off the screen
    f.Load(seed);
    InputPlayer input({});
    ClimberAutoplayer player(f.engine, input, limits, seed * 7919u + 1u, startAt);
    AutoRun r;
    // The load was the scene's first frame.
    const Fairness::Played played = Fairness::PlayFrames(f, input, player, 1.0 / 60.0, startAt, capSeconds);
    r.runSeconds = played.runSeconds;
    r.endedAt = played.endedAt;
    r.over = played.over;
    r.input = player.Lines();
    r.score = f.Manager().score;
    r.coins = f.Manager().money;
    return r;
}

// Ten seeds, each on a scene of its own as the program would load it: their run lengths.
std::vector<double> TenRuns(ClimberAutoplayer::Limits limits, double capSeconds, const char* who) {
    return Fairness::TenSeeds([&](std::uint32_t seed) {
        ClimberScene scene;
        const AutoRun r = PlayClimber(scene, seed, limits, 0.5, capSeconds);
        std::printf("climber, %s, seed %u: %.1f s%s, height %.0f, %d coins\n", who, seed, r.runSeconds,
                    r.over ? "" : " (still going)", static_cast<double>(r.score), r.coins);
        return r.runSeconds;
    });
}

TEST(ClimberFairness, APlayerLimitedAsAPersonIsLastsAMedianOf45sAndNeverUnder10s) {
    // Past 46 s a run's exact length changes neither figure.
    const std::vector<double> seconds = TenRuns(ClimberAutoplayer::Human(), 46.0, "human-limited");
    EXPECT_GE(Fairness::Median(seconds), 45.0);
    EXPECT_GE(*std::min_element(seconds.begin(), seconds.end()), 10.0);
}

TEST(ClimberFairness, AnUnhamperedPlayerLastsAMedianOfThreeMinutes) {
    EXPECT_GE(Fairness::Median(TenRuns(ClimberAutoplayer::Unhampered(), 181.0, "unhampered")), 180.0);
}

// What the autoplayer did is an input file a player could have written: played through the
// program with the same seed, it gives the same run, coin for coin. CLIMBER_RUN_OUT=FILE keeps the
// input file (the screenshot script plays it, with the same seed).
TEST(ClimberReplay, TheAutoplayersInputFilePlaysTheSameRunThroughTheProgram) {
    // A seed whose human-limited run ends in about a minute: most outlast two.
    constexpr std::uint32_t kSeed = 5;
    AutoRun r;
    {
        ClimberScene scene;
        r = PlayClimber(scene, kSeed, ClimberAutoplayer::Human(), 0.5, 120.0);
    }
    ASSERT_TRUE(r.over) << "a run that ends, so that its coins are final";
    ASSERT_GT(r.input.size(), 20u);
    if (const char* keep = std::getenv("CLIMBER_RUN_OUT")) {
        std::ofstream file(keep);
        file << "# over at " << r.endedAt << "\n";
        for (const std::string& line : r.input) file << line << "\n";
    }
    // Leaving from the game-over panel pays the coins into the save, where they can be read.
    const testsupport::ProgramRun run = Fairness::PlayThroughProgram(
        TP_TURTLE_PET, "climber-replay",
        {.input = r.input, .exitAt = r.endedAt + 1.0, .scene = 3, .seed = kSeed, .seconds = r.endedAt + 2.0});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto save = testsupport::ParseDump(run.out);
    ASSERT_TRUE(save.count("JumpUp")) << run.out;
    EXPECT_FLOAT_EQ(save.at("JumpUp").AsFloat(), r.score);
    ASSERT_TRUE(save.count("money")) << run.out;
    EXPECT_EQ(save.at("money").AsFloat(), static_cast<float>(r.coins));
}

// Looking around before the first drag costs nothing: the ledge waits under the turtle, and a
// player who then starts climbs as well as one who started at once.
TEST(ClimberStart, TheFirstDragAtHalfASecondThreeOrTenSecondsStartsTheSameFairRun) {
    for (double startAt : {0.5, 3.0, 10.0}) {
        SCOPED_TRACE(startAt);
        {
            // Pressed and held without steering: the turtle bounces on its first ledge.
            ClimberScene scene;
            scene.Load(4);
            const float ledgeX = scene.engine.Find("Ground")->transform.Position().x;
            scene.engine.RunFrames(static_cast<int>(startAt * 60.0), 1.0 / 60.0);
            EXPECT_EQ(scene.engine.Find("Ground")->transform.Position().x, ledgeX);
            Camera* cam = Camera::Main();
            const Vector3 s = cam->WorldToScreenPoint(scene.TurtleObject().transform.Position());
            scene.systems.input->QueuePointerDown({s.x, s.y});
            scene.engine.RunFrames(60 * 4, 1.0 / 60.0);
            EXPECT_TRUE(scene.Manager().gameStarted) << "still on 4 s after the drag";
            EXPECT_GT(scene.Manager().score, 5.0f) << "and bouncing";
        }
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            ClimberScene scene;
            const AutoRun r = PlayClimber(scene, seed, ClimberAutoplayer::Human(), startAt, 30.0);
            EXPECT_GE(r.runSeconds, 10.0) << "seed " << seed;
            EXPECT_GT(r.score, 30.0f) << "seed " << seed;
        }
    }
}
}  // namespace
