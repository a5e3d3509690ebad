#include "PhysicsTestKit.h"

#include <cmath>

using namespace engine;
using namespace physics_test;

namespace {

using ContactTest = PhysicsFixture;

TEST_F(ContactTest, BoxLandingOnPlatformBeginsOnceWithImpactVelocityAndEndsWhenItBouncesAway) {
    BoxCollider& platform = StaticBox("platform", {0.0f, 0.0f}, {10.0f, 1.0f});
    auto* platformLog = platform.Object().AddComponent<ContactLog>();
    Body& box = DynamicBox("box", {0.0f, 3.0f});
    box.Object().GetComponent<BoxCollider>()->SetBounciness(0.8f);
    auto* boxLog = box.Object().AddComponent<ContactLog>();

    ASSERT_TRUE(StepUntil([&] { return boxLog->Count("end") > 0; }));
    EXPECT_EQ(boxLog->Hooks(), (std::vector<std::string>{"begin:platform", "end:platform"}));
    EXPECT_EQ(platformLog->Hooks(), (std::vector<std::string>{"begin:box", "end:box"}));

    // Dropped 2 m to the touch: about sqrt(2 g h) = 6.3 m/s downwards, read before the bounce
    // turned it round.
    const float impact = std::sqrt(2.0f * 9.81f * 2.0f);
    const Hit& seenByPlatform = platformLog->hits[0];
    EXPECT_LT(seenByPlatform.relativeVelocity.y, 0.0f);
    EXPECT_NEAR(seenByPlatform.relativeVelocity.y, -impact, 0.15f * impact);
    EXPECT_TRUE(seenByPlatform.otherHasBody);
    const Hit& seenByBox = boxLog->hits[0];
    EXPECT_FLOAT_EQ(seenByBox.relativeVelocity.y, -seenByPlatform.relativeVelocity.y);
    EXPECT_FALSE(seenByBox.otherHasBody);  // the platform is a collider without a body
    EXPECT_GT(box.Velocity().y, 0.0f);      // and it did bounce
}

struct MeetingCase {
    const char* name;
    float startY;     // of the box; the platform is at 0
    float velocityY;  // the box's, thrown at the platform
    bool platformSeesUpward;
};

class MeetingTest : public PhysicsFixture, public ::testing::WithParamInterface<MeetingCase> {};

TEST_P(MeetingTest, RelativeVelocityIsTheOtherMinusTheReceiverBeforeTheResponse) {
    const MeetingCase& c = GetParam();
    BoxCollider& platform = StaticBox("platform", {0.0f, 0.0f}, {10.0f, 0.5f});
    auto* log = platform.Object().AddComponent<ContactLog>();
    Body& box = DynamicBox("box", {0.0f, c.startY}, {0.5f, 0.5f});
    box.SetGravityScale(0.0f);
    box.SetVelocity({0.0f, c.velocityY});
    ASSERT_TRUE(StepUntil([&] { return log->Count("begin") > 0; }, 100));
    // The box's own velocity as it came in: the platform has none, and nothing has pushed yet.
    const float y = log->hits[0].relativeVelocity.y;
    EXPECT_NEAR(y, c.velocityY, 1e-3f);
    EXPECT_EQ(y > 0.0f, c.platformSeesUpward);
}

INSTANTIATE_TEST_SUITE_P(Directions, MeetingTest,
                         ::testing::Values(MeetingCase{"fromAbove", 2.0f, -5.0f, false},
                                           MeetingCase{"fromBelow", -2.0f, 5.0f, true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(ContactTest, TriggersReportEnterAndExitOnBothSidesAndNeverPush) {
    BoxCollider& zone = StaticBox("zone", {0.0f, 0.0f}, {4.0f, 1.0f}, true);
    auto* zoneLog = zone.Object().AddComponent<ContactLog>();
    Body& box = DynamicBox("box", {0.0f, 2.0f}, {0.5f, 0.5f});
    auto* boxLog = box.Object().AddComponent<ContactLog>();
    Body& free = DynamicBox("free", {20.0f, 2.0f}, {0.5f, 0.5f});  // the same fall, no trigger on the way

    ASSERT_TRUE(StepUntil([&] { return boxLog->Count("exit") > 0; }, 200));
    EXPECT_EQ(boxLog->Hooks(), (std::vector<std::string>{"enter:zone", "exit:zone"}));
    EXPECT_EQ(zoneLog->Hooks(), (std::vector<std::string>{"enter:box", "exit:box"}));
    EXPECT_FLOAT_EQ(box.Velocity().y, free.Velocity().y);
    EXPECT_FLOAT_EQ(box.Position().y, free.Position().y);
}

TEST_F(ContactTest, TriggersMeetTriggers) {
    BoxCollider& coin = StaticBox("coin", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
    auto* coinLog = coin.Object().AddComponent<ContactLog>();
    Body& box = DynamicBox("turtle", {0.0f, 2.0f}, {0.5f, 0.5f});
    box.Object().GetComponent<BoxCollider>()->SetTrigger(true);
    ASSERT_TRUE(StepUntil([&] { return coinLog->Count("exit") > 0; }, 200));
    EXPECT_EQ(coinLog->Hooks(), (std::vector<std::string>{"enter:turtle", "exit:turtle"}));
}

TEST_F(ContactTest, ColliderSwitchedToTriggerMidContactStopsPushingAndChangesKind) {
    BoxCollider& ground = StaticBox("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    auto* groundLog = ground.Object().AddComponent<ContactLog>();
    Body& box = DynamicBox("box", {0.0f, 1.0f});
    auto* boxLog = box.Object().AddComponent<ContactLog>();
    Steps(60);  // settled on the ground
    ASSERT_EQ(boxLog->Hooks(), (std::vector<std::string>{"begin:ground"}));
    const float restingY = box.Position().y;
    EXPECT_NEAR(restingY, 1.0f, 0.05f);

    box.Object().GetComponent<BoxCollider>()->SetTrigger(true);
    Steps(1);
    EXPECT_EQ(boxLog->Hooks(), (std::vector<std::string>{"begin:ground", "end:ground", "enter:ground"}));
    EXPECT_EQ(groundLog->Hooks(), (std::vector<std::string>{"begin:box", "end:box", "enter:box"}));
    ASSERT_TRUE(StepUntil([&] { return boxLog->Count("exit") > 0; }, 100));
    EXPECT_LT(box.Position().y, -0.9f);  // fell through
    EXPECT_EQ(boxLog->Count("begin"), 1);
}

TEST_F(ContactTest, TriggerSwitchedOffMidOverlapStartsPushing) {
    BoxCollider& ground = StaticBox("ground", {0.0f, 0.0f}, {10.0f, 1.0f}, true);
    auto* groundLog = ground.Object().AddComponent<ContactLog>();
    Body& box = DynamicBox("box", {0.0f, 1.0f});
    box.SetGravityScale(0.0f);
    box.SetVelocity({0.0f, -1.0f});
    ASSERT_TRUE(StepUntil([&] { return groundLog->Count("enter") > 0; }, 100));
    ground.SetTrigger(false);
    Steps(30);
    EXPECT_EQ(groundLog->Hooks(), (std::vector<std::string>{"enter:box", "exit:box", "begin:box"}));
    EXPECT_GT(box.Position().y, 0.5f);  // held on top, not sunk through
}

// Ends the game on the first touch as the jump-up turtle does: removes its own object, then its
// collider, and keeps going.
struct DieOnContact : Component {
    int contacts = 0;
    void OnContactBegin(const Contact&) override {
        ++contacts;
        GetEngine().Destroy(&Object());
        GetEngine().Destroy(Object().GetComponent<BoxCollider>());
    }
};

TEST_F(ContactTest, RemovingABodyInsideItsOwnHookEndsItsTouchesAndSilencesIt) {
    BoxCollider& ground = StaticBox("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    auto* groundLog = ground.Object().AddComponent<ContactLog>();
    Body& box = DynamicBox("turtle", {0.0f, 1.2f});
    auto* die = box.Object().AddComponent<DieOnContact>();
    int afterRemoval = 0;  // hooks reaching a behaviour placed after the one that removes
    struct Counter : Component {
        int* n = nullptr;
        void OnContactBegin(const Contact&) override { ++*n; }
        void OnContactEnd(const Contact&) override { ++*n; }
    };
    box.Object().AddComponent<Counter>()->n = &afterRemoval;
    Ref<SceneObject> turtle(&box.Object());
    // Long frames run several steps each, so a removed body still in the world would touch again.
    for (int i = 0; i < 20 && turtle; ++i) {
        if (turtle) {
            EXPECT_LE(die->contacts, 1);
        }
        engine.Frame(0.1);
    }
    EXPECT_FALSE(turtle);
    EXPECT_EQ(groundLog->Hooks(), (std::vector<std::string>{"begin:turtle", "end:turtle"}));
    Steps(5);
    EXPECT_EQ(groundLog->hits.size(), 2u);
    EXPECT_EQ(afterRemoval, 0);
}

TEST_F(ContactTest, RemovedBehaviourGetsNoSecondContactInTheSameFrame) {
    struct OnlyOnce : Component {
        int* calls = nullptr;  // outlives the behaviour, which is deleted at the end of the frame
        void OnContactBegin(const Contact&) override {
            ++*calls;
            GetEngine().Destroy(this);
        }
    };
    int calls = 0;
    // A springy ball under strong gravity bounces several times within one long frame.
    StaticBox("floor", {0.0f, 0.0f}, {10.0f, 1.0f}).SetBounciness(0.9f);
    SceneObject& ball = Make("ball", {0.0f, 0.9f});
    ball.AddComponent<Body>()->SetGravityScale(4.0f);
    ball.AddComponent<CircleCollider>(0.25f)->SetBounciness(0.9f);
    ball.AddComponent<OnlyOnce>()->calls = &calls;
    auto* log = ball.AddComponent<ContactLog>();
    engine.Frame(1.0 / 3.0);
    ASSERT_GE(log->Count("begin"), 2);
    EXPECT_EQ(calls, 1);
}

TEST_F(ContactTest, HookMayRemoveTheOtherObject) {
    // The turtle collects a coin by removing it; the coin hears nothing once it is removed.
    struct Collect : Component {
        void OnTriggerEnter(const Contact& c) override { GetEngine().Destroy(c.other); }
    };
    struct CoinHooks : Component {
        int* afterRemoval = nullptr;
        void OnTriggerEnter(const Contact&) override {
            if (Object().IsRemoved()) ++*afterRemoval;
        }
        void OnTriggerExit(const Contact&) override { ++*afterRemoval; }
    };
    int coinHooksAfterRemoval = 0;
    for (int i = 0; i < 3; ++i) {
        BoxCollider& coin = StaticBox("coin", {0.0f, -1.0f - 1.5f * static_cast<float>(i)}, {0.5f, 0.5f}, true);
        coin.Object().AddComponent<CoinHooks>()->afterRemoval = &coinHooksAfterRemoval;
    }
    Body& turtle = DynamicBox("turtle", {0.0f, 0.0f}, {0.5f, 0.5f});
    turtle.Object().AddComponent<Collect>();
    auto* log = turtle.Object().AddComponent<ContactLog>();
    Steps(60);
    EXPECT_EQ(log->Hooks(), (std::vector<std::string>{"enter:coin", "exit:coin", "enter:coin", "exit:coin",
                                                      "enter:coin", "exit:coin"}));
    EXPECT_EQ(coinHooksAfterRemoval, 0);
    EXPECT_EQ(world.TouchingPairs(), 0u);
}

TEST_F(ContactTest, HookMayBuildNewBodies) {
    struct BuildStage : Component {
        SceneObject* built = nullptr;
        void OnContactBegin(const Contact&) override {
            if (built) return;
            built = &GetEngine().CreateObject("stage");
            built->transform.SetPosition({5.0f, 3.0f, 0.0f});
            built->AddComponent<Body>();
            built->AddComponent<BoxCollider>();
        }
    };
    BoxCollider& ground = StaticBox("ground", {0.0f, 0.0f}, {20.0f, 1.0f});
    auto* build = ground.Object().AddComponent<BuildStage>();
    DynamicBox("box", {0.0f, 2.0f});
    ASSERT_TRUE(StepUntil([&] { return build->built != nullptr; }, 100));
    const float startY = build->built->transform.Position().y;
    Steps(10);
    EXPECT_LT(build->built->transform.Position().y, startY);  // the new body falls
}

TEST_F(ContactTest, DisabledColliderTouchesNothingAndDisablingEndsItsTouches) {
    BoxCollider& ground = StaticBox("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    auto* groundLog = ground.Object().AddComponent<ContactLog>();
    Body& box = DynamicBox("box", {0.0f, 1.0f});
    Steps(20);
    ASSERT_EQ(groundLog->Hooks(), (std::vector<std::string>{"begin:box"}));
    box.Object().GetComponent<BoxCollider>()->SetEnabled(false);
    // The end is handed out while both objects are still there to be named.
    EXPECT_EQ(groundLog->Hooks(), (std::vector<std::string>{"begin:box", "end:box"}));
    Steps(40);
    EXPECT_LT(box.Position().y, -1.0f);  // fell through
    EXPECT_EQ(groundLog->hits.size(), 2u);
    const auto hit = world.RayCast({-3.0f, box.Position().y}, {1.0f, 0.0f}, 6.0f);
    EXPECT_FALSE(hit.has_value());  // rays pass through it too
}

TEST_F(ContactTest, HooksGoToTheObjectCarryingTheColliderAlsoOnAChildOfTheBody) {
    StaticBox("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    SceneObject& jet = Make("jet", {0.0f, 3.0f});
    jet.AddComponent<Body>();
    SceneObject& area = jet.CreateChild("area");
    area.transform.SetLocalPosition({0.0f, -1.0f, 0.0f});
    auto* areaBox = area.AddComponent<BoxCollider>();
    auto* areaLog = area.AddComponent<ContactLog>();
    auto* jetLog = jet.AddComponent<ContactLog>();
    EXPECT_EQ(areaBox->AttachedBody(), jet.GetComponent<Body>());
    ASSERT_TRUE(StepUntil([&] { return areaLog->Count("begin") > 0; }, 200));
    EXPECT_TRUE(jetLog->hits.empty());
    // The child's shape sits 1 m below the body, so the body rests 1.5 m above the ground's top.
    Steps(50);
    EXPECT_NEAR(jet.transform.Position().y, 0.5f + 0.5f + 1.0f, 0.05f);
}

}  // namespace

namespace {

TEST_F(PhysicsFixture, ResizingOrShiftingAColliderKeepsItsTouchesGoing) {
    BoxCollider& ground = StaticBox("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    auto* groundLog = ground.Object().AddComponent<ContactLog>();
    Body& box = DynamicBox("box", {0.0f, 1.0f});
    SceneObject& feet = box.Object().CreateChild("feet");
    feet.AddComponent<BoxCollider>(Vector2{0.2f, 0.2f})->SetTrigger(true);
    auto* feetLog = feet.AddComponent<ContactLog>();
    Steps(30);
    ASSERT_EQ(groundLog->Count("begin"), 1);
    ASSERT_EQ(feetLog->Count("enter"), 0);  // inside the box, above the ground

    ground.SetSize({12.0f, 1.2f});
    Steps(30);
    EXPECT_EQ(groundLog->Hooks(), (std::vector<std::string>{"begin:box"}));
    EXPECT_NEAR(box.Position().y, 1.1f, 0.05f);  // lifted by the thicker ground

    feet.transform.SetLocalPosition({0.0f, -0.45f, 0.0f});  // the child moved on its body
    Steps(2);
    EXPECT_EQ(feetLog->Hooks(), (std::vector<std::string>{"enter:ground"}));
    feet.transform.SetLocalPosition({0.0f, -0.42f, 0.0f});
    Steps(2);
    EXPECT_EQ(feetLog->Hooks(), (std::vector<std::string>{"enter:ground"}));  // still touching: no end
}

}  // namespace
