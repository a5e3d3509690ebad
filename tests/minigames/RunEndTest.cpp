// The end of a run in every minigame that carries the run manager, on the scenes as the program
// builds them: two reasons to end the run arriving in the same frame end it once.
#include "foundation/SceneAds.h"
#include "minigames/dinghy/DinghyScene.h"
#include "minigames/dinghy/UI_Timer_Manager.h"
#include "minigames/foodcatch/FoodCatchScene.h"
#include "minigames/foodcatch/FoodSpawn.h"
#include "minigames/jet/JetScene.h"
#include "minigames/jet/Move.h"
#include "minigames/jet/ObstaclesSpawner.h"
#include "minigames/jumpup/JumpUpScene.h"
#include "minigames/jumpup/Platform.h"
#include "minigames/runs/MinigamesManager.h"
#include "minigames/tiles/GameManager.h"
#include "minigames/tiles/TilesScene.h"
#include "pet/Timer.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Body.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/UiSystem.h"
#include "support/RecordingAccount.h"
#include "support/ScratchDir.h"

#include "MinigameScenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The program's ad manager as far as a run's end sees it: how often it was asked for an
// interstitial.
struct CountingAds : foundation::SceneAds {
    // Static because the component is made through the factory that `Reset` installs, so a test
    // has no object to ask. The count therefore outlives a scene and has to be zeroed by hand
    // before each measured run.
    inline static int interstitials = 0;
    void ShowRewardedAdd() override {}
    void ShowInterestial() override { ++interstitials; }
    bool RewardedReady() const override { return false; }
};

struct RunEnd : ::testing::Test {
    // Runs as the initialiser of the first member, so the static state is cleared before the
    // store, the engine and the runtime systems are constructed. It returns a value only so that a
    // member can be initialised from it.
    static bool Reset() {
        StaticState::ResetAll();
        Screen::SetSize(1080, 1920);
        CountingAds::interstitials = 0;
        foundation::SceneAds::Install([](SceneObject& o) { return o.AddComponent<CountingAds>(); });
        return true;
    }
    bool reset = Reset();
    std::unique_ptr<SaveStore> store = SaveStore::InMemory();
    // Declared before `engine`, like `store`, so both are destroyed after it and stay alive while
    // the engine is torn down.
    RecordingAccount cloud;
    Engine engine;
    RuntimeSystems systems = InstallRuntime(engine);

    RunEnd() {
        SaveStore::SetCurrent(store.get());
        pet::Account::Install(&cloud);
        RegisterMinigameScenes(engine);
    }
    // The body runs before any member is destroyed, so the global save pointer is cleared while
    // the store still exists.
    ~RunEnd() override {
        foundation::SceneAds::Install(nullptr);
        SaveStore::SetCurrent(nullptr);
        StaticState::ResetAll();
    }

    void Frame() { engine.Frame(1.0 / 60.0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Dereferenced without a check: call it only once a scene carrying this manager has been
    // loaded and built.
    MinigamesManager& Manager() { return *MinigamesManager::Instance(); }
    SceneObject& Turtle() { return *engine.Find("Turtle"); }
    // Only queues the key press; the caller must run a frame for the game to receive it.
    void Escape() { systems.input->QueueKey(Key::Escape); }
};

// Each minigame's own two ways of ending a run, set up to land in the same frame; the run is
// under way with a score above the best and the board entry when it is called.
struct Case {
    const char* what;
    int scene;
    std::function<void(RunEnd&)> twoEndsAtOnce;
    // Called after the scene is built but before the run starts. The default does nothing, so a
    // case that needs no preparation can leave it out.
    std::function<void(RunEnd&)> beforeTheRun = [](RunEnd&) {};
};

void SoapsTogether(RunEnd& f) {
    auto* spawn = f.engine.FindObjectOfType<FoodCatch::FoodSpawn>();
    // The spawner's routines are stopped before the two soaps are placed. Both get the same
    // position, 0.3 above the turtle, so they reach it together.
    spawn->StopAllRoutines();
    const Vector3 at = f.Turtle().transform.Position();
    for (int i = 0; i < 2; ++i) spawn->Take(FoodCatch::FoodSpawn::kSoap).transform.SetPosition({at.x, at.y + 0.3f, 0.0f});
}

void SnailOverTheDeadZone(RunEnd& f) {
    JumpUp::Platform* p = nullptr;
    for (auto* q : f.engine.FindObjectsOfType<JumpUp::Platform>())
        if (q->Object().name == "Platform(Clone)" && q->GetTransform().Position().y > 20.0f) p = q;
    // A failed ASSERT in a helper returns from the helper alone; the test body that called it
    // carries on.
    ASSERT_NE(p, nullptr);
    p->platformSpeed = 0.0f;
    SceneObject& snail = *p->snailSprite;
    snail.SetActive(true);
    const Vector3 s = snail.transform.Position();
    const float half = JumpUp::Tuning::kTurtleSize / 2.0f;
    // Puts the turtle's centre half a snail, a 0.05 gap and half a turtle above the snail. Falling
    // at 4 units a second it closes that gap in 0.0125 s, less than one frame of 1/60 s (about
    // 0.0167 s). Zero gravity keeps the speed at that figure.
    const Vector3 at{s.x, s.y + JumpUp::Tuning::kSnailHeight / 2.0f + 0.05f + half, 0.0f};
    auto* body = f.Turtle().GetComponent<Body>();
    body->SetConstraints(kFreezeNone);
    f.Turtle().transform.SetPosition(at);
    body->SetVelocity({0.0f, -4.0f});
    body->SetGravityScale(0.0f);
    // The dead zone is moved to the turtle's height, so it is touched in the same frame as the
    // snail.
    f.engine.Find("DeadZone")->transform.SetPosition({0.0f, at.y, 0.0f});
}

void WaterAsTheBarEmpties(RunEnd& f) {
    // So little is left on the bar that the next frame empties it, the same frame that finds the
    // turtle at y = -3.
    f.engine.FindObjectOfType<UI_Timer_Manager>()->currentValue = 0.0001f;
    auto* body = f.Turtle().GetComponent<Body>();
    body->SetPosition({body->Position().x, -3.0f});
}

void TimeOutWithTheBackKey(RunEnd& f) {
    Project::GameManager& g = *Project::GameManager::Instance();
    // Plays until at most one frame of time remains, so the next frame both uses up the clock and
    // receives the key. The bound of 3000 frames (50 s of play) turns a clock that does not run
    // down into a failed assertion instead of an endless loop.
    for (int i = 0; i < 3000 && g.TimeLeft() > 1.0f / 60.0f; ++i) f.Frame();
    ASSERT_LE(g.TimeLeft(), 1.0f / 60.0f);
    f.Escape();
}

// The walls come while the turtle still hangs waiting for the run.
void TwoWallsWaiting(RunEnd& f) {
    auto& spawner = *f.engine.FindObjectOfType<TurtleJet::ObstaclesSpawner>();
    for (int i = 0; i < 3000 && spawner.Live().size() < 2; ++i) f.Frame();
    ASSERT_GE(spawner.Live().size(), 2u);
    // Stopped so that both walls are still there when `TwoWallsAtOnce` moves them after the run
    // has started.
    for (SceneObject* wall : spawner.Live()) wall->GetComponent<TurtleJet::Move>()->speed = 0.0f;
}

void TwoWallsAtOnce(RunEnd& f) {
    auto& spawner = *f.engine.FindObjectOfType<TurtleJet::ObstaclesSpawner>();
    const Vector3 at = f.Turtle().transform.Position();
    for (SceneObject* wall : spawner.Live()) {
        // Shifting the whole wall by the turtle-to-pillar offset keeps its parts together. With
        // the turtle at (-1, 2), the wall at (4, 0) and its bottom at (4, -3), the offset is (-5,
        // 5): the wall goes to (-1, 5) and the bottom lands on (-1, 2).
        const SceneObject* bottom = wall->FindChild("Bottom");
        // The bottom pillar's centre, where the turtle is.
        wall->transform.SetPosition(wall->transform.Position() + (at - bottom->transform.Position()));
    }
}

TEST_F(RunEnd, TwoEndsInOneFrameShowOnePanelOneInterstitialOneBoardEntryAndPayOnce) {
    const Case cases[] = {
        {"food catch: two soaps caught together", 2, SoapsTogether},
        {"climber: a snail landed on inside the dead zone", 3, SnailOverTheDeadZone},
        {"dinghy: in the water as the bar empties", 5, WaterAsTheBarEmpties},
        {"tiles: the time runs out as the back key comes", 6, TimeOutWithTheBackKey},
        {"jet: two walls touched in one step", 7, TwoWallsAtOnce, TwoWallsWaiting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Random::Seed(1);
        engine.LoadScene(c.scene);
        Frames(2);
        MinigamesManager& m = Manager();
        c.beforeTheRun(*this);
        if (c.scene == 6) {
            UiSystem::ClickByName(engine, "StartButton");
            Frame();
        } else {
            m.StartGame();
        }
        Frame();
        ASSERT_TRUE(m.gameStarted);
        // The timer is static and carries over from case to case, so it is set to zero for each
        // one. The counters are cleared after the start, leaving only what the end of the run
        // causes.
        pet::Timer::timeToInterestialAd = 0.0f;
        CountingAds::interstitials = 0;
        cloud.runResults.clear();
        cloud.moneyWrites.clear();
        store->SetFloat("money", 100.0f);
        store->SetFloat("happy", 50.0f);
        m.score = 5.0f;
        m.money = 3;

        c.twoEndsAtOnce(*this);
        Frames(6);

        // `m` belongs to the loaded scene, so the checks through it make sense only while that
        // scene is active.
        ASSERT_EQ(engine.ActiveSceneIndex(), c.scene) << "the run ended in its scene";
        EXPECT_TRUE(m.gameOverPanel->ActiveSelf());
        EXPECT_FALSE(m.gameStarted);
        EXPECT_EQ(CountingAds::interstitials, 1);
        EXPECT_EQ(cloud.runResults.size(), 1u);
        // Leaving twice before the next frame must pay once: 100 + 3 gives 103 coins, not 106, and
        // happiness rises from 50 to 60, not 70. The home scene becomes active only in the frame
        // that follows.
        m.Exit();
        m.Exit();
        EXPECT_FLOAT_EQ(store->GetFloat("money"), 103.0f);
        EXPECT_FLOAT_EQ(store->GetFloat("happy"), 60.0f);
        EXPECT_EQ(cloud.moneyWrites.size(), 1u);
        Frame();
        EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    }
}

// A save on disk that refuses writes, as a full disk does, while the player leaves a run.
struct RunPayRefused : RunEnd {
    std::filesystem::path dir = testsupport::TestScratchDir("run-pay");
    std::filesystem::path file = dir / "save.db";

    RunPayRefused() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The base constructor has made its in-memory store current; it is detached first because
        // the assignment below destroys it.
        SaveStore::SetCurrent(nullptr);
        store = SaveStore::Open(file);
        SaveStore::SetCurrent(store.get());
    }
    ~RunPayRefused() override {
        SaveStore::SetCurrent(nullptr);
        // The store is closed before its folder is deleted.
        store.reset();
        std::filesystem::remove_all(dir);
    }
    // A run of the scene at `scene` ended with 7 coins, the save holding 100 coins and 50 happiness.
    MinigamesManager& EndedRun(int scene) {
        // The balances are written after the scene is built, and these writes must succeed, so
        // refusal may be switched on only after this returns. The manager returned is good until a
        // frame loads the next scene.
        engine.LoadScene(scene);
        Frames(2);
        MinigamesManager& m = Manager();
        store->SetFloat("money", 100.0f);
        store->SetFloat("happy", 50.0f);
        m.StartGame();
        m.money = 7;
        m.GameOver();
        return m;
    }
};

TEST_F(RunPayRefused, ARefusedPayKeepsNeitherCoinsNorHappinessAndTheNextPayLands) {
    struct Leaving {
        const char* what;
        int scene;
        bool restart;
    };
    const Leaving cases[] = {{"exit from the food catch", 2, false}, {"restart of the jet", 7, true}};
    for (const Leaving& c : cases) {
        SCOPED_TRACE(c.what);
        cloud.moneyWrites.clear();
        MinigamesManager& m = EndedRun(c.scene);
        ASSERT_TRUE(store->SetRefuseWrites(true));
        c.restart ? m.Restart() : m.Exit();
        Frame();
        EXPECT_EQ(engine.ActiveSceneIndex(), c.restart ? c.scene : 0) << "the player still goes where they chose";
        EXPECT_FLOAT_EQ(store->GetFloat("money"), 100.0f);
        // Coins and happiness are paid together or not at all, so neither may move when the write
        // is refused.
        EXPECT_FLOAT_EQ(store->GetFloat("happy"), 50.0f);
        EXPECT_EQ(cloud.moneyWrites.size(), 0u) << "the cloud hears of no balance the save does not hold";
        EXPECT_TRUE(store->Persistent()) << "the save file stays in use";

        ASSERT_TRUE(store->SetRefuseWrites(false));
        // Sets the save back to 100 and 50, so the 107 and 60 expected below are this run's pay
        // alone, without the 7 coins refused before.
        MinigamesManager& next = EndedRun(c.scene);
        c.restart ? next.Restart() : next.Exit();
        Frame();
        // Not cleared since the refused pay, so the single write counts both leavings: none for
        // the first, one for the second.
        EXPECT_EQ(cloud.moneyWrites.size(), 1u);
        // A second store opened on the same file shows what reached the disk, not just what the
        // open store holds.
        auto reread = SaveStore::Open(file);
        EXPECT_FLOAT_EQ(reread->GetFloat("money"), 107.0f);
        EXPECT_FLOAT_EQ(reread->GetFloat("happy"), 60.0f);
    }
}

}  // namespace
