/*
 * Checks how the component bases with a static Instance() treat duplicates, removal, scene loads
 * and quitting, and how a list of children is emptied. Tests add components to objects on a fresh
 * Engine and step it with Frame. What is asserted before a frame happens at once, such as
 * registering and marking a copy for removal; starting and the real disappearance of marked
 * objects wait for the frame. The instances are static and outlive an engine, so the fixture
 * resets them around each test.
 */
#include "foundation/PersistentSingleton.h"
#include "foundation/ProjectUtilities/Singleton.h"
#include "foundation/Singleton.h"
#include "foundation/StaticInstance.h"
#include "foundation/Utilities.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

struct Display : foundation::StaticInstance<Display> {};
// The start count tells a component that lived to its first frame from one that was removed before
// it.
struct Pet : foundation::Singleton<Pet> {
    int starts = 0;
    void OnStart() override { ++starts; }
};
struct Clocky : foundation::PersistentSingleton<Clocky> {
    int starts = 0;
    int ticks = 0;
    bool createdAfterBase = false;
    void OnCreate() override {
        // The override hides the base's creation step, so the base's own work on creation happens
        // only through this call.
        PersistentSingleton::OnCreate();
        createdAfterBase = true;  // runs in a copy too, before it goes
    }
    void OnStart() override {
        ++starts;
        StartRoutine(Tick());
    }
    // Endless on purpose: ticks grows only while something still runs the routine, so a rising
    // count after a scene load shows that it survived.
    Routine Tick() {
        for (;;) {
            co_await Wait(0.1f);
            ++ticks;
        }
    }
};

}  // namespace

namespace Project {
// Sits in a named namespace because the expected warning spells the type with its scope, as
// Project.GameManager.
struct GameManager : Utilities::Singleton<GameManager> {};
}  // namespace Project

namespace {

struct BasesTest : ::testing::Test {
    // The engine member is built before this body runs and destroyed after the destructor's body,
    // so both resets happen while the engine exists.
    BasesTest() { StaticState::ResetAll(); }
    ~BasesTest() override { StaticState::ResetAll(); }
    Engine engine;

    // Two scenes that both bring a Pet, a Display and a Clocky, like two loads of the home scene.
    void RegisterScenes() {
        for (int index : {0, 1})
            engine.RegisterScene(index, "scene" + std::to_string(index), [](Engine& e) {
                // The builder captures nothing, so scenes 0 and 1 have the same content and differ
                // only in index and name.
                e.CreateObject("display").AddComponent<Display>();
                e.CreateObject("pet").AddComponent<Pet>();
                e.CreateObject("clock").AddComponent<Clocky>();
            });
    }
};

TEST_F(BasesTest, StaticInstanceRegistersTheLastCreated) {
    auto* first = engine.CreateObject("ui1").AddComponent<Display>();
    EXPECT_EQ(Display::Instance(), first);
    auto* second = engine.CreateObject("ui2").AddComponent<Display>();
    EXPECT_EQ(Display::Instance(), second);
    engine.Frame(0.01);
    EXPECT_NE(engine.Find("ui1"), nullptr);  // both stay, the later one is registered
}

TEST_F(BasesTest, SingletonKeepsTheFirstAndRemovesLaterCopiesBeforeTheyStart) {
    auto* first = engine.CreateObject("pet1").AddComponent<Pet>();
    // Held by a Ref because the frame below destroys the copy; a Ref then reads as false, where a
    // raw pointer would dangle.
    Ref<Pet> second = engine.CreateObject("pet2").AddComponent<Pet>();
    EXPECT_EQ(Pet::Instance(), first);
    // The copy is marked while it is being added, yet stays readable until the frame has run.
    EXPECT_TRUE(second->IsRemoved());
    engine.Frame(0.01);
    EXPECT_FALSE(second);
    EXPECT_EQ(first->starts, 1);
}

TEST_F(BasesTest, ARemovedRegistrationCountsAsNone) {
    auto* pet = engine.CreateObject("pet").AddComponent<Pet>();
    // No frame runs in this test, so the old pet is only marked. Its replacement must still
    // register instead of being taken for a second copy.
    engine.Destroy(&pet->Object());
    EXPECT_EQ(Pet::Instance(), nullptr);  // marked for removal already reads as none
    auto* fresh = engine.CreateObject("pet again").AddComponent<Pet>();
    EXPECT_EQ(Pet::Instance(), fresh);
}

TEST_F(BasesTest, SceneLoadsReplaceSingletonsAndKeepThePersistentOne) {
    RegisterScenes();
    engine.LoadScene(0);
    engine.Frame(0.05);
    Pet* firstPet = Pet::Instance();
    Clocky* clock = Clocky::Instance();
    ASSERT_NE(firstPet, nullptr);
    ASSERT_NE(clock, nullptr);
    // Half a second of game time, enough for several of the routine's 0.1 s waits.
    engine.RunFrames(10, 0.05);
    const int ticksBefore = clock->ticks;
    EXPECT_GT(ticksBefore, 0);

    LogCapture quiet;
    engine.LoadScene(0);  // the same scene again, as when a minigame returns home
    engine.Frame(0.05);
    // The persistent clock is the older one, so the Clocky that the reloaded scene brings is the
    // copy that goes.
    EXPECT_EQ(Clocky::Instance(), clock);
    EXPECT_EQ(clock->starts, 1);
    EXPECT_NE(Pet::Instance(), nullptr);
    // The reload built a new Pet with a count of its own, and one frame has run since, so the
    // count is 1 and not 2.
    EXPECT_EQ(Pet::Instance()->starts, 1);
    EXPECT_EQ(engine.FindObjectsOfType<Clocky>().size(), 1u);  // the scene's copy is gone
    engine.RunFrames(10, 0.05);
    EXPECT_GT(clock->ticks, ticksBefore);  // its routine kept running across the load

    engine.LoadScene(1);
    engine.Frame(0.05);
    EXPECT_EQ(Clocky::Instance(), clock);
    EXPECT_EQ(engine.FindObjectsOfType<Pet>().size(), 1u);
}

TEST_F(BasesTest, APersistentCopyRunsItsOwnCreationStepBeforeItGoes) {
    auto* first = engine.CreateObject("clock1").AddComponent<Clocky>();
    Ref<Clocky> copy = engine.CreateObject("clock2").AddComponent<Clocky>();
    // Both flags of the copy have to be read before the frame, which destroys it.
    EXPECT_TRUE(copy->createdAfterBase);
    EXPECT_TRUE(copy->IsRemoved());
    EXPECT_TRUE(first->Object().IsPersistent());
    engine.Frame(0.01);
    EXPECT_FALSE(copy);
    EXPECT_EQ(Clocky::Instance(), first);
}

TEST_F(BasesTest, QuitClearsEveryInstance) {
    engine.CreateObject("display").AddComponent<Display>();
    engine.CreateObject("pet").AddComponent<Pet>();
    engine.CreateObject("clock").AddComponent<Clocky>();
    engine.Frame(0.01);
    // Quitting clears the persistent instance too, although scene loads leave it in place.
    engine.Quit();
    EXPECT_EQ(Display::Instance(), nullptr);
    EXPECT_EQ(Pet::Instance(), nullptr);
    EXPECT_EQ(Clocky::Instance(), nullptr);
}

TEST_F(BasesTest, TilesSingletonWarnsAboutASecondCopyAndClearsOnRemoval) {
    LogCapture log;
    auto* first = engine.CreateObject("GameManager").AddComponent<Project::GameManager>();
    Ref<Project::GameManager> second = engine.CreateObject("GameManager").AddComponent<Project::GameManager>();
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"Trying to create a second instance of Project.GameManager"});
    EXPECT_TRUE(second->IsRemoved());
    Project::GameManager* found = nullptr;
    EXPECT_TRUE(Project::GameManager::TryGetInstance(found));
    EXPECT_EQ(found, first);

    engine.Frame(0.01);
    EXPECT_FALSE(second);
    EXPECT_EQ(Project::GameManager::Instance(), first);  // the copy's removal leaves the first alone

    engine.Destroy(&first->Object());
    engine.Frame(0.01);
    EXPECT_FALSE(Project::GameManager::InstanceExists());
    // The variable still holds the first manager from the earlier call, so this also checks that a
    // failed lookup overwrites it with null.
    EXPECT_FALSE(Project::GameManager::TryGetInstance(found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(BasesTest, DestroyChildrensEmptiesTheListAtTheEndOfTheFrame) {
    SceneObject& list = engine.CreateObject("list");
    for (int i = 0; i < 4; ++i) list.CreateChild("button").CreateChild("label");
    // Watches one label two levels down, to show that removing a button takes its own children
    // along.
    Ref<SceneObject> grandchild = list.Child(2)->Child(0);
    foundation::Utilities::DestroyChildrens(&list);
    // The buttons are only marked so far, so the count is unchanged. The child added next is not
    // marked: five children stand before the frame and one after it.
    EXPECT_EQ(list.ChildCount(), 4);
    list.CreateChild("new button");  // a rebuild in the same frame
    engine.Frame(0.01);
    ASSERT_EQ(list.ChildCount(), 1);
    EXPECT_EQ(list.Child(0)->name, "new button");
    EXPECT_FALSE(grandchild);
    foundation::Utilities::DestroyChildrens(nullptr);  // nothing to empty
}

}  // namespace
