/*
 * Pins down the order in which the engine's frame does its work: scene switch, creation, start,
 * physics steps, update, late update. Most tests attach a small component that writes its hooks to
 * a log held by the test, run one or more frames of chosen length, and compare the log. Frame
 * lengths matter, because physics runs in fixed steps of 0.02 s and carries what is left over into
 * the next frame. Other tests change components, spawn copies, request scenes or add subsystems
 * from inside a frame, to fix when such changes take effect.
 */
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Records every hook it gets as "<name>.<hook>".
struct Recorder : Component {
    // Borrowed from the test. It must outlive the component, whose disable and remove hooks still
    // write to it during teardown.
    std::vector<std::string>* log;
    std::string id;
    Recorder(std::vector<std::string>* l, std::string name) : log(l), id(std::move(name)) {}
    void Note(const char* hook) { log->push_back(id + "." + hook); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnRemove() override { Note("remove"); }
    void OnQuit() override { Note("quit"); }
};

struct FrameTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the engine, whose teardown still runs hooks
    Engine engine;
};

// LoadScene only asks for the scene; the builder runs within the frame that follows. A length of
// 0.02 s gives exactly one physics step, so each hook appears once.
TEST_F(FrameTest, HooksOfOneFrameComeInEngineOrder) {
    engine.RegisterScene(0, "one", [&](Engine& e) { e.CreateObject("a").AddComponent<Recorder>(&log, "a"); });
    engine.LoadScene(0);
    engine.Frame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.physics", "a.update", "a.late"}));
}

// The child gets its Recorder before its parent does, yet the parent's hooks come first. Creation
// therefore follows the object tree and not the order of the AddComponent calls, which requires
// the hooks to wait until the builder is done.
TEST_F(FrameTest, EveryCreationOfALoadedSceneRunsBeforeAnyStart) {
    engine.RegisterScene(0, "two", [&](Engine& e) {
        e.CreateObject("a").AddComponent<Recorder>(&log, "a");
        SceneObject& b = e.CreateObject("b");
        b.CreateChild("c").AddComponent<Recorder>(&log, "c");
        b.AddComponent<Recorder>(&log, "b");
    });
    engine.LoadScene(0);
    // No time passes, so no physics step is due, but loading and starting still take place.
    engine.Frame(0.0);
    ASSERT_GE(log.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 6),
              (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable", "c.create", "c.enable"}));
    // Three creates and three enables fill places 0 to 5, so the next three must be the starts.
    // Their order among themselves is left open.
    for (std::size_t i = 6; i < 9; ++i) EXPECT_NE(log[i].find(".start"), std::string::npos) << log[i];
}

// Spawns a copy during its update and sets a field on it right after, as list builders do.
struct Spawner : Component {
    std::vector<std::string>* log;
    Template tmpl;
    // Keeps the spawning to one copy, since the update runs again in the second frame.
    bool done = false;
    void OnUpdate() override {
        if (done) return;
        done = true;
        SceneObject& copy = GetEngine().Spawn(tmpl);
        log->push_back("spawned " + copy.name);
        // The copy's create and enable hooks ran inside Spawn under the old id. Its start has not
        // run yet, so every later hook is logged under the new one.
        copy.GetComponent<Recorder>()->id = "configured";
        log->push_back("after spawn");
    }
};

// In the first frame the copy is created and enabled but gets neither start nor update, although
// it was made during the update phase. That frame's 0.01 s is too short for a physics step; with
// the second 0.01 s the total reaches 0.02, which is why one physics hook shows up between start
// and update.
TEST_F(FrameTest, ACopyMadeMidFrameStartsAfterTheCreatingCodeAndBeforeItsFirstUpdate) {
    Template tmpl{"Block", [&](SceneObject& o) { o.AddComponent<Recorder>(&log, "copy"); }};
    auto* s = engine.CreateObject("spawner").AddComponent<Spawner>();
    s->log = &log;
    s->tmpl = tmpl;
    engine.Frame(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"copy.create", "copy.enable", "spawned Block(Clone)", "after spawn"}));
    log.clear();
    engine.Frame(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"configured.start", "configured.physics", "configured.update", "configured.late"}));
}

TEST_F(FrameTest, PhysicsStepsFollowGameTimeAndStopAtTimeScaleZero) {
    engine.CreateObject("a").AddComponent<Recorder>(&log, "a");
    auto steps = [&] { return std::count(log.begin(), log.end(), "a.physics"); };
    engine.Frame(0.05);  // 2 steps, 0.01 carried
    EXPECT_EQ(steps(), 2);
    engine.Frame(0.01);  // 0.06 in all: the third step
    EXPECT_EQ(steps(), 3);
    engine.SetTimeScale(0.0f);
    // One second of real time, which would be 50 steps at normal speed, adds none at scale zero.
    // The unscaled delta still reports the real 0.1.
    engine.RunFrames(10, 0.1);
    EXPECT_EQ(steps(), 3);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
}

struct PhysicsClock : Component {
    std::vector<float> seen;
    void OnPhysicsStep() override { seen.push_back(Time::DeltaTime()); }
};

// Time::DeltaTime depends on the phase: inside each of the five steps that fit into 0.1 s it gives
// 0.02, and after the frame it gives the whole 0.1 again.
TEST_F(FrameTest, ThePhysicsPhaseReadsTheFixedStep) {
    auto* c = engine.CreateObject("a").AddComponent<PhysicsClock>();
    engine.Frame(0.1);
    ASSERT_EQ(c->seen.size(), 5u);
    for (float d : c->seen) EXPECT_FLOAT_EQ(d, 0.02f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
}

// The request leaves the running scene untouched, so the old object can still be found right after
// it. At the next frame the old scene is taken down completely, disable and then remove, before
// the new one creates anything.
TEST_F(FrameTest, ALoadRequestLetsTheCallingCodeFinishAndSwitchesAtTheNextFrame) {
    engine.RegisterScene(0, "home", [&](Engine& e) { e.CreateObject("home").AddComponent<Recorder>(&log, "home"); });
    engine.RegisterScene(3, "game", [&](Engine& e) { e.CreateObject("game").AddComponent<Recorder>(&log, "game"); });
    engine.LoadScene(3);
    engine.Frame(0.01);
    EXPECT_EQ(engine.ActiveSceneIndex(), 3);
    log.clear();
    engine.LoadScene(0);
    engine.SetTimeScale(1.0f);  // code after the request still runs
    EXPECT_NE(engine.Find("game"), nullptr);
    engine.Frame(0.01);
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    EXPECT_EQ(engine.Find("game"), nullptr);
    EXPECT_EQ(log[0], "game.disable");
    EXPECT_EQ(log[1], "game.remove");
    EXPECT_EQ(log[2], "home.create");
}

// Acts on a later component from inside its own update, as game code does to a neighbour.
struct Actor : Component {
    std::function<void()> act;
    void OnUpdate() override {
        if (act) act();
        // Makes the action run once, so the following frame shows whether its effect lasts.
        act = nullptr;
    }
};

// Counts outside itself, so that the count can be read after its removal.
struct Updates : Component {
    int* updates = nullptr;
    void OnUpdate() override { ++*updates; }
};

// The actor is created first and so updates first. Frame one sets the count to 1, in frame two the
// actor makes its change before the later component's turn, and frame three checks that the result
// holds. For "enabled again" the counts go 1, 2, 3; for a removed component they stay at 1.
TEST_F(FrameTest, AChangeMadeByAnEarlierUpdateHoldsForALaterComponentInTheSameFrame) {
    struct Case {
        const char* change;
        bool disabledBefore;
        std::function<void(Engine&, Updates&)> act;
        bool laterRuns;
    };
    const std::vector<Case> cases = {
        {"disabled", false, [](Engine&, Updates& u) { u.SetEnabled(false); }, false},
        {"component removed", false, [](Engine& e, Updates& u) { e.Destroy(&u); }, false},
        {"object removed", false, [](Engine& e, Updates& u) { e.Destroy(&u.Object()); }, false},
        {"object deactivated", false, [](Engine&, Updates& u) { u.Object().SetActive(false); }, false},
        {"enabled again", true, [](Engine&, Updates& u) { u.SetEnabled(true); }, true},
        {"disabled and enabled again", false, [](Engine&, Updates& u) { u.SetEnabled(false); u.SetEnabled(true); }, true},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so that removed or disabled components do not carry over to
        // the next one.
        Engine local;
        int updates = 0;
        auto* actor = local.CreateObject("actor").AddComponent<Actor>();
        auto* later = local.CreateObject("later").AddComponent<Updates>();
        later->updates = &updates;
        local.Frame(0.02);
        ASSERT_EQ(updates, 1) << c.change;
        // Done between frames, so the actor's call is what allows the update in the second frame.
        if (c.disabledBefore) later->SetEnabled(false);
        actor->act = [&local, later, &c] { c.act(local, *later); };
        local.Frame(0.02);
        // Reads the outside counter and not the component, which may have been deleted at this
        // point.
        EXPECT_EQ(updates, c.laterRuns ? 2 : 1) << c.change;
        local.Frame(0.02);
        EXPECT_EQ(updates, c.laterRuns ? 3 : 1) << c.change;
    }
}

// The frame calls a component's hooks without asking its virtual table each time; the class whose
// override runs must still be the object's own, for copies too.
struct Tagged : Cloneable<Tagged> {
    std::vector<std::string>* log = nullptr;
    void OnUpdate() override { log->push_back("tagged"); }
};
// The second argument names the base, so the class can be copied as its own type while keeping
// what Tagged provides.
struct Special : Cloneable<Special, Tagged> {
    void OnUpdate() override { log->push_back("special"); }
};
// Has no override of its own, so the inherited one must be found and run.
struct Inheriting : Cloneable<Inheriting, Tagged> {};

// A copy made as a plain Tagged would log "tagged" where "special" is expected in third place. The
// copies write to the same log because the pointer is copied along with the component, and they
// update after both originals.
TEST_F(FrameTest, UpdatesRunTheObjectsOwnOverrideInOriginalsAndCopies) {
    SceneObject& a = engine.CreateObject("a");
    a.AddComponent<Special>()->log = &log;
    SceneObject& b = engine.CreateObject("b");
    b.AddComponent<Inheriting>()->log = &log;
    engine.Instantiate(a);
    engine.Instantiate(b);
    engine.Frame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"special", "tagged", "special", "tagged"}));
}

TEST_F(FrameTest, QuitRunsTheQuitHookOfEveryLiveComponent) {
    engine.CreateObject("a").AddComponent<Recorder>(&log, "a");
    SceneObject& hidden = engine.CreateObject("b");
    hidden.AddComponent<Recorder>(&log, "b");
    engine.Frame(0.01);
    // The quit hooks run inside this call: the counts are read with no further frame and before
    // the engine is torn down. Each must be exactly 1.
    engine.Quit();
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.quit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.quit"), 1);
}

}  // namespace

namespace {

// A subsystem made on first use from inside another subsystem's turn (a physics world created by
// the first collider spawned in an input handler) joins the loop safely.
struct Late : Subsystem {
    int draws = 0;
    void Draw() override { ++draws; }
};
struct Maker : Subsystem {
    Engine* engine;
    explicit Maker(Engine* e) : engine(e) {}
    void ProcessInput() override {
        // Adds to the engine's subsystems while the engine is still going through their input
        // turns.
        for (int i = 0; i < 8; ++i) engine->AddSubsystem<Late>();
    }
};

// Input comes before drawing within a frame, so a subsystem added during input is already drawn in
// that same frame, and just once.
TEST(SubsystemTest, ASubsystemAddedDuringTheLoopJoinsIt) {
    Engine engine;
    engine.AddSubsystem<Maker>(&engine);
    engine.Frame(0.01);
    EXPECT_EQ(engine.GetSubsystem<Late>()->draws, 1);
}

}  // namespace
