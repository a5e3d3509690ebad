/*
 * Tests the life of scene objects and their components: creation, activation, copying, lookup,
 * removal, scene loads, pooling and owned routines. A test builds objects, changes them around
 * calls to the engine's Frame, and then checks hook counts, lookups or Refs. Removal without a
 * delay has two stages: Destroy marks its target, which lookups skip at once, and the end of the
 * frame deletes it and empties the Refs to it. Where a check stands relative to Frame is therefore
 * part of what it proves.
 */
#include "platform/core/Engine.h"
#include "platform/core/ObjectPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Counts every run of a hook, so a repeated call shows up as well as a missing one. It does not
// derive from Cloneable, so Instantiate leaves it out of copies.
struct Counter : Component {
    int creates = 0, enables = 0, starts = 0, updates = 0, disables = 0, removes = 0;
    void OnCreate() override { ++creates; }
    void OnEnable() override { ++enables; }
    void OnStart() override { ++starts; }
    void OnUpdate() override { ++updates; }
    void OnDisable() override { ++disables; }
    void OnRemove() override { ++removes; }
};

struct ObjectsTest : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so objects, scenes and time scale start
    // afresh. Static members do not.
    Engine engine;
};

TEST_F(ObjectsTest, RemovedChildrenStillCountUntilTheEndOfTheFrame) {
    SceneObject& list = engine.CreateObject("list");
    for (int i = 0; i < 5; ++i) list.CreateChild("button" + std::to_string(i));
    // Going through the children while removing them must reach every one.
    for (int i = 0; i < list.ChildCount(); ++i) engine.Destroy(list.Child(i));
    // Marked children keep their places until the frame ends. If they were taken out at once,
    // removing index 0 would shift button1 into its place and the loop above would skip it.
    EXPECT_EQ(list.ChildCount(), 5);
    list.CreateChild("fresh");
    EXPECT_EQ(list.ChildCount(), 6);
    Ref<SceneObject> first = list.Child(0);
    EXPECT_TRUE(first);
    engine.Frame(0.01);
    ASSERT_EQ(list.ChildCount(), 1);
    EXPECT_EQ(list.Child(0)->name, "fresh");
    EXPECT_FALSE(first);
}

TEST_F(ObjectsTest, RemovingTwiceAndRemovingInsideOwnHookIsHarmless) {
    struct SelfRemover : Component {
        bool ranToEnd = false;
        void OnUpdate() override {
            // Asking twice for the object, and then for a component that is already going with it,
            // must amount to one removal. Deletion has to wait, since this hook is still running
            // on that component.
            GetEngine().Destroy(&Object());
            GetEngine().Destroy(&Object());
            GetEngine().Destroy(this);
            ranToEnd = Object().name == "self";  // the object is still there
        }
    };
    SceneObject& o = engine.CreateObject("self");
    auto* s = o.AddComponent<SelfRemover>();
    Ref<SelfRemover> ref = s;
    engine.Frame(0.01);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.Find("self"), nullptr);
}

TEST_F(ObjectsTest, RemovingOneComponentKeepsTheObjectAndStopsItsHooksAtOnce) {
    SceneObject& o = engine.CreateObject("marker");
    auto* c = o.AddComponent<Counter>();
    engine.Frame(0.01);
    EXPECT_EQ(c->updates, 1);
    Ref<Counter> ref = c;
    engine.Destroy(c);
    EXPECT_TRUE(c->IsRemoved());
    EXPECT_EQ(o.GetComponent<Counter>(), nullptr);
    EXPECT_TRUE(ref);  // until the end of the frame
    engine.Frame(0.01);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.Find("marker"), &o);
}

TEST_F(ObjectsTest, DelayedRemovalCountsGameTimeAndStandsStillAtScaleZero) {
    SceneObject& o = engine.CreateObject("slide");
    Ref<SceneObject> ref = &o;
    // The delay is counted in game time: ten frames of 0.1 s give 1.0 s, fifty at scale zero add
    // nothing, nine more reach 1.9 s, and the last one completes 2.0 s.
    engine.Destroy(&o, 2.0f);
    engine.RunFrames(10, 0.1);
    EXPECT_TRUE(ref);
    engine.SetTimeScale(0.0f);
    engine.RunFrames(50, 0.1);
    EXPECT_TRUE(ref);
    engine.SetTimeScale(1.0f);
    engine.RunFrames(9, 0.1);
    EXPECT_TRUE(ref);
    engine.Frame(0.1);
    EXPECT_FALSE(ref);
}

// A first-one-wins registration that survives loads, like the game's persistent singletons.
struct Keeper : Component {
    static inline Ref<Keeper> instance;
    static inline int starts = 0;
    static inline int createHookEnds = 0;
    void OnCreate() override {
        // A later copy marks itself for removal inside its own creation hook, before it could
        // start. That keeps the start count at 1 however many copies are made.
        if (instance) {
            GetEngine().Destroy(&Object());
        } else {
            GetEngine().DontDestroyOnLoad(&Object());
            instance = this;
        }
        ++createHookEnds;  // the rest of the hook runs in the copy as well
    }
    void OnStart() override { ++starts; }
};

TEST_F(ObjectsTest, APersistentObjectSurvivesLoadsAndItsLaterCopiesNeverStart) {
    // These values are static and outlast any one engine, so they are cleared before the first
    // load.
    Keeper::instance.Reset();
    Keeper::starts = 0;
    Keeper::createHookEnds = 0;
    engine.RegisterScene(0, "home", [](Engine& e) {
        e.CreateObject("Timer").AddComponent<Keeper>();
        e.CreateObject("Stats").AddComponent<Counter>();
    });
    engine.RegisterScene(1, "other", [](Engine& e) { e.CreateObject("other"); });
    engine.LoadScene(0);
    engine.Frame(0.01);
    Keeper* first = Keeper::instance.Get();
    ASSERT_NE(first, nullptr);
    // Home is loaded once above and twice here, so three Keepers run OnCreate, but only the first
    // is kept and started.
    for (int index : {1, 0, 1, 0}) {
        engine.LoadScene(index);
        engine.Frame(0.01);
        engine.Frame(0.01);
        EXPECT_EQ(Keeper::instance.Get(), first);
    }
    EXPECT_EQ(Keeper::starts, 1);
    EXPECT_EQ(Keeper::createHookEnds, 3);
    EXPECT_EQ(engine.FindObjectsOfType<Keeper>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<Counter>().size(), 1u);  // the old home's objects are gone
}

TEST_F(ObjectsTest, CopiesAreNamedAfterTheTemplateAndGoLastUnderTheirParent) {
    Template block{"Block", [](SceneObject& o) {
                       o.tag = "Player";
                       o.transform.SetLocalPosition({1, 2, 0});
                       o.CreateChild("inner");
                   }};
    SceneObject& parent = engine.CreateObject("grid");
    parent.CreateChild("first");
    SceneObject& a = engine.Spawn(block, {.parent = &parent});
    // A position given to Spawn replaces the one set by the template's function: a stays at (1, 2,
    // 0), b ends at (5, 6, 0).
    SceneObject& b = engine.Spawn(block, {.position = Vector3{5, 6, 0}});
    EXPECT_EQ(a.name, "Block(Clone)");
    EXPECT_EQ(parent.Child(1), &a);
    EXPECT_EQ(a.ChildCount(), 1);
    EXPECT_EQ(a.transform.LocalPosition(), (Vector3{1, 2, 0}));
    EXPECT_EQ(b.transform.Position(), (Vector3{5, 6, 0}));
    EXPECT_EQ(engine.FindAllWithTag("Player").size(), 2u);
}

// Deriving from Cloneable is what makes Instantiate carry this component over, with the field
// values it has at that moment.
struct Tint : Cloneable<Tint> {
    float alpha = 1.0f;
};

TEST_F(ObjectsTest, ADeepCopyOfALiveObjectTakesItsCurrentState) {
    SceneObject& room = engine.CreateObject("room");
    room.transform.SetLocalPosition({3, 0, 0});
    room.AddComponent<Tint>()->alpha = 0.25f;
    room.AddComponent<Counter>();  // does not travel with copies
    SceneObject& floor = room.CreateChild("floor");
    floor.AddComponent<Tint>()->alpha = 0.5f;
    floor.SetActive(false);
    SceneObject& copy = engine.Instantiate(room);
    EXPECT_EQ(copy.name, "room(Clone)");
    EXPECT_EQ(copy.transform.Position(), (Vector3{3, 0, 0}));
    EXPECT_FLOAT_EQ(copy.GetComponent<Tint>()->alpha, 0.25f);
    EXPECT_EQ(copy.GetComponent<Counter>(), nullptr);
    ASSERT_EQ(copy.ChildCount(), 1);
    EXPECT_EQ(copy.Child(0)->name, "floor");
    EXPECT_FALSE(copy.Child(0)->ActiveSelf());
    EXPECT_FLOAT_EQ(copy.Child(0)->GetComponent<Tint>()->alpha, 0.5f);
}

TEST_F(ObjectsTest, LookupsSeeOnlyActiveObjectsNotMarkedForRemoval) {
    SceneObject& hat = engine.CreateObject("hat");
    SceneObject& panel = engine.CreateObject("panel");
    // This hat's own active flag stays on, but switching panel off makes it inactive through its
    // parent, so the first lookup below can only return the other hat.
    panel.CreateChild("hat");
    panel.AddComponent<Counter>();
    panel.SetActive(false);
    EXPECT_EQ(engine.Find("hat"), &hat);
    engine.Destroy(&hat);
    EXPECT_EQ(engine.Find("hat"), nullptr);
    EXPECT_TRUE(engine.FindObjectsOfType<Counter>().empty());
    panel.SetActive(true);
    EXPECT_EQ(engine.Find("hat"), panel.Child(0));
    EXPECT_EQ(engine.FindObjectsOfType<Counter>().size(), 1u);
}

TEST_F(ObjectsTest, ActivationRunsHooksInsideTheCallAndStartWaitsForIt) {
    SceneObject& panel = engine.CreateObject("panel");
    panel.SetActive(false);
    auto* c = panel.AddComponent<Counter>();
    engine.Frame(0.01);
    EXPECT_EQ(c->creates, 0);  // creation comes with the first activation
    // OnCreate and OnEnable run before SetActive returns. OnStart is left to the next frame, which
    // also brings the first OnUpdate.
    panel.SetActive(true);
    EXPECT_EQ(c->creates, 1);
    EXPECT_EQ(c->enables, 1);
    EXPECT_TRUE(panel.ActiveInHierarchy());
    EXPECT_EQ(c->starts, 0);
    engine.Frame(0.01);
    EXPECT_EQ(c->starts, 1);
    EXPECT_EQ(c->updates, 1);
    panel.SetActive(false);
    EXPECT_EQ(c->disables, 1);
    engine.Frame(0.01);
    EXPECT_EQ(c->updates, 1);
    panel.SetActive(true);
    EXPECT_EQ(c->enables, 2);
    EXPECT_EQ(c->creates, 1);
}

TEST_F(ObjectsTest, AComponentCanBeDisabledApartFromItsObject) {
    SceneObject& o = engine.CreateObject("image");
    auto* c = o.AddComponent<Counter>();
    engine.Frame(0.01);
    // OnDisable runs inside this call and the updates pause, while the object's own flag stays on.
    // The update count goes 1, 1, 2 over the three frames.
    c->SetEnabled(false);
    EXPECT_EQ(c->disables, 1);
    engine.Frame(0.01);
    EXPECT_EQ(c->updates, 1);
    EXPECT_TRUE(o.ActiveSelf());
    c->SetEnabled(true);
    engine.Frame(0.01);
    EXPECT_EQ(c->updates, 2);
}

TEST_F(ObjectsTest, RemovingAnObjectRemovesItsChildrenAndTheirComponents) {
    SceneObject& root = engine.CreateObject("root");
    auto* childCounter = root.CreateChild("child").AddComponent<Counter>();
    Ref<Counter> ref = childCounter;
    engine.Frame(0.01);
    engine.Destroy(&root);
    engine.Frame(0.01);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(engine.Objects().empty());
}

TEST_F(ObjectsTest, WorldTransformsComposeThroughParents) {
    SceneObject& parent = engine.CreateObject("parent");
    parent.transform.SetLocalPosition({10, 0, 0});
    parent.transform.SetLocalRotation(90);
    parent.transform.SetLocalScale({2, 2, 1});
    SceneObject& child = parent.CreateChild("child");
    child.transform.SetLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then the parent's position: (1, 0) becomes (2, 0), a
    // turn of 90 degrees makes it (0, 2), and the move gives (10, 2).
    const Vector3 p = child.transform.Position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    // A world position has to go through the same chain backwards: the offset from the parent is
    // (-10, 0), turned back it is (0, 10), and halved for the scale it gives a local (0, 5).
    child.transform.SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform.Position().x, 0, 1e-5);
    child.SetParent(nullptr);
    EXPECT_NEAR(child.transform.LocalPosition().x, 0, 1e-5);
    EXPECT_EQ(parent.ChildCount(), 0);
}

}  // namespace

namespace {

TEST_F(ObjectsTest, APoolMakesOnDemandKeepsReturnsAndDiscardsBeyondItsMaximum) {
    Template drop{"Drop", [](SceneObject& o) { o.tag = "Bullet"; }};
    int discarded = 0;
    ObjectPool<SceneObject*> pool({.create = [&] { return &engine.Spawn(drop); },
                                   .onTake = [](SceneObject* o) { o->SetActive(true); },
                                   .onReturn = [](SceneObject* o) { o->SetActive(false); },
                                   .onDiscard = [&](SceneObject* o) { ++discarded; engine.Destroy(o); }},
                                  50, 500);
    EXPECT_EQ(pool.CountMade(), 0u);  // the capacity only reserves room
    std::vector<SceneObject*> taken;
    for (int i = 0; i < 501; ++i) taken.push_back(pool.Take());
    EXPECT_EQ(engine.FindAllWithTag("Bullet").size(), 501u);  // found in the frame they were taken
    // The first 500 returns are kept, switched off. The 501st exceeds the maximum and goes to
    // onDiscard, so no tagged object is left for a lookup to find.
    for (SceneObject* o : taken) pool.Return(o);
    EXPECT_EQ(pool.CountInactive(), 500u);
    EXPECT_EQ(discarded, 1);
    EXPECT_TRUE(engine.FindAllWithTag("Bullet").empty());
    SceneObject* again = pool.Take();
    EXPECT_TRUE(again->ActiveSelf());
    // The last take reused a kept object. This number counts creations, so neither that take nor
    // the earlier discard changes it.
    EXPECT_EQ(pool.CountMade(), 501u);
}

// Lays out places from its creation hook; they belong to the scene's set-up.
struct Layout : Component {
    void OnCreate() override {
        for (int i = 0; i < 3; ++i) GetEngine().Spawn({"Place", [](SceneObject& o) { o.AddComponent<Counter>(); }});
    }
};

struct PlaceCounter : Component {
    std::size_t seen = 0;
    void OnStart() override { seen = GetEngine().FindObjectsOfType<Counter>().size(); }
};

TEST_F(ObjectsTest, CopiesMadeInACreationHookExistWhenTheSceneStarts) {
    engine.RegisterScene(0, "dinghy", [](Engine& e) {
        // Made before the spawner, so if its start hook ran before the other object's creation
        // hook, it would see 0 places instead of 3.
        e.CreateObject("counter").AddComponent<PlaceCounter>();
        e.CreateObject("spawner").AddComponent<Layout>();
    });
    engine.LoadScene(0);
    engine.Frame(0.01);
    EXPECT_EQ(engine.FindObjectOfType<PlaceCounter>()->seen, 3u);
}

struct Ticker : Component {};

TEST_F(ObjectsTest, ARoutineBelongsToTheComponentItWasStartedOn) {
    SceneObject& manager = engine.CreateObject("manager");
    SceneObject& copy = engine.CreateObject("copy");
    auto* onCopy = copy.AddComponent<Ticker>();
    int steps = 0;
    // Started by the manager's code, but on the copy's component.
    onCopy->StartRoutine([](int& n) -> Routine { for (;;) { ++n; co_await NextFrame(); } }(steps));
    engine.RunFrames(2, 0.01);
    // One step ran inside StartRoutine and one in each of the two frames.
    EXPECT_EQ(steps, 3);
    engine.Destroy(&copy);
    engine.RunFrames(3, 0.01);
    EXPECT_EQ(steps, 3);
    EXPECT_NE(engine.Find("manager"), nullptr);
    (void)manager;
}

TEST_F(ObjectsTest, RoutinesOfAPersistentObjectRunOnAcrossLoads) {
    engine.RegisterScene(0, "a", [](Engine& e) { e.CreateObject("a"); });
    engine.RegisterScene(1, "b", [](Engine& e) { e.CreateObject("b"); });
    SceneObject& timer = engine.CreateObject("Timer");
    engine.DontDestroyOnLoad(&timer);
    int stamps = 0;
    // The counter is passed as an argument, not captured: a routine stores its parameters in its
    // own frame, while the lambda object is gone after this statement.
    timer.AddComponent<Ticker>()->StartRoutine([](int& n) -> Routine { for (;;) { co_await Wait(0.1f); ++n; } }(stamps));
    for (int i = 0; i < 4; ++i) {
        engine.LoadScene(i % 2);
        engine.Frame(0.1);
    }
    // Each load is followed by one frame of 0.1 s, just enough for one wait, so a routine that
    // ended with a load would fall short.
    EXPECT_EQ(stamps, 4);
}

}  // namespace
