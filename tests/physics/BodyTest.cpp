/*
 * Checks the physics components by building small scenes and reading positions, velocities and
 * contact logs. Steps(n) advances the simulation by n fixed steps of 0.02 s, and the expected
 * numbers follow from that step and a gravity of 9.81. Several tests look at results before any
 * step, because impulses, position changes and new components must take effect within the call
 * itself. The transform and the simulated body stay in agreement in both directions.
 */
#include "PhysicsTestKit.h"

#include <cmath>

using namespace engine;
using namespace physics_test;

namespace {

using BodyTest = PhysicsFixture;

// A force is stored and spent over the next step, giving -400 / 10 × 0.02 = -0.8, while an impulse
// changes the velocity by -400 / 10 = -40 before any step runs.
TEST_F(BodyTest, ForceActsOverOneStepWhileAnImpulseActsAtOnce) {
    Body& pushed = DynamicBox("pushed", {0.0f, 0.0f});
    Body& kicked = DynamicBox("kicked", {10.0f, 0.0f});
    for (Body* b : {&pushed, &kicked}) {
        // Without gravity the velocities come from the push alone and can be compared exactly.
        b->SetGravityScale(0.0f);
        b->SetMass(10.0f);
    }
    pushed.AddForce({0.0f, -400.0f}, ForceMode::Force);
    kicked.AddForce({0.0f, -400.0f}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(pushed.Velocity().y, 0.0f);
    EXPECT_FLOAT_EQ(kicked.Velocity().y, -40.0f);  // impulse ÷ mass
    Steps(1);
    EXPECT_NEAR(pushed.Velocity().y, -400.0f / 10.0f * 0.02f, 1e-4f);  // force ÷ mass × step
    Steps(3);
    EXPECT_NEAR(pushed.Velocity().y, -0.8f, 1e-4f);  // the force did not carry on
    EXPECT_FLOAT_EQ(kicked.Velocity().y, -40.0f);
}

TEST_F(BodyTest, TorqueImpulseChangesAngularVelocityByImpulseOverInertiaAndTorqueOverOneStep) {
    Body& spun = DynamicBox("spun", {0.0f, 0.0f}, {2.0f, 1.0f});
    Body& turned = DynamicBox("turned", {10.0f, 0.0f}, {2.0f, 1.0f});
    for (Body* b : {&spun, &turned}) {
        b->SetGravityScale(0.0f);
        b->SetMass(3.0f);
    }
    // A solid box of mass m and sides w, h: m (w² + h²) / 12.
    const float inertia = 3.0f * (4.0f + 1.0f) / 12.0f;
    // 3 × (4 + 1) / 12 is 1.25, so the impulse of 0.3 gives 0.24 rad/s at once and the torque
    // gives 0.0048 rad/s over one step.
    EXPECT_NEAR(spun.Inertia(), inertia, 1e-4f);
    spun.AddTorque(0.3f, ForceMode::Impulse);
    EXPECT_NEAR(spun.AngularVelocity(), 0.3f / inertia, 1e-5f);
    turned.AddTorque(0.3f, ForceMode::Force);
    // The second step would double the result if the torque stayed on after the first.
    Steps(2);
    EXPECT_NEAR(turned.AngularVelocity(), 0.3f / inertia * 0.02f, 1e-5f);
    EXPECT_GT(turned.Object().transform.Rotation(), 0.0f);  // counter-clockwise, moved the object
}

// One step of gravity takes 9.81 × 0.02 = 0.1962 from the upward 15, while x keeps its 3.
TEST_F(BodyTest, MassSetBeforeTheBodyEntersTheWorldAndVelocitySetReplacesBothComponents) {
    SceneObject& o = Make("turtle", {0.0f, 0.0f});
    auto* body = o.AddComponent<Body>();
    body->SetMass(5.0f);
    o.AddComponent<CircleCollider>(0.5f);  // the collider's size must not change the mass
    EXPECT_FLOAT_EQ(body->Mass(), 5.0f);
    EXPECT_FLOAT_EQ(body->Native()->GetMass(), 5.0f);
    body->SetVelocity({3.0f, 15.0f});
    Steps(1);
    EXPECT_FLOAT_EQ(body->Velocity().x, 3.0f);
    EXPECT_NEAR(body->Velocity().y, 15.0f - 9.81f * 0.02f, 1e-4f);
}

// The three flags say which motions the constraints must stop. Those marked false must really take
// place.
struct FreezeCase {
    const char* name;
    std::uint32_t constraints;
    bool xHeld, yHeld, rotationHeld;
};

class FreezeTest : public PhysicsFixture, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, FrozenAxesHoldUntilTheConstraintsAreRemoved) {
    const FreezeCase& c = GetParam();
    Body& body = DynamicBox("turtle", {1.0f, 2.0f});
    body.SetConstraints(c.constraints);
    body.SetVelocity({3.0f, 3.0f});
    body.SetAngularVelocity(2.0f);
    // Something keeps hitting it from the side as well.
    SceneObject& pusher = Make("pusher", {-1.0f, 2.0f});
    // 25 steps are 0.5 s, in which 8 units a second cover 4 units, enough to reach a body held two
    // units away.
    pusher.AddComponent<Body>()->SetVelocity({8.0f, 0.0f});
    pusher.GetComponent<Body>()->SetGravityScale(0.0f);
    pusher.AddComponent<BoxCollider>(Vector2{0.5f, 0.5f});
    Steps(25);
    const Vector3 p = body.Object().transform.Position();
    // Comparing with the flag tests both directions: a held axis may not drift, and a free one has
    // to move by at least 0.001.
    EXPECT_EQ(std::fabs(p.x - 1.0f) < 1e-3f, c.xHeld) << p.x;
    EXPECT_EQ(std::fabs(p.y - 2.0f) < 1e-3f, c.yHeld) << p.y;
    EXPECT_EQ(std::fabs(body.Object().transform.Rotation()) < 1e-3f, c.rotationHeld);

    // The velocities are set afresh after the release, so the check does not depend on what a
    // frozen axis did with the earlier ones.
    body.SetConstraints(kFreezeNone);
    body.SetVelocity({1.0f, 1.0f});
    body.SetAngularVelocity(1.0f);
    Steps(5);
    const Vector3 q = body.Object().transform.Position();
    EXPECT_GT(std::fabs(q.x - p.x), 1e-3f);
    EXPECT_GT(std::fabs(q.y - p.y), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, FreezeTest,
    ::testing::Values(FreezeCase{"x", kFreezePositionX, true, false, false},
                      FreezeCase{"y", kFreezePositionY, false, true, false},
                      FreezeCase{"rotation", kFreezeRotation, false, false, true},
                      FreezeCase{"position", kFreezePosition, true, true, false},
                      FreezeCase{"all", kFreezeAll, true, true, true}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(BodyTest, BodyNotSimulatedStaysStillAndTouchesNothingUntilSwitchedOn) {
    BoxCollider& zone = StaticBox("zone", {0.0f, 0.0f}, {4.0f, 4.0f}, true);
    auto* zoneLog = zone.Object().AddComponent<ContactLog>();
    Body& jet = DynamicBox("jet", {0.0f, 0.0f}, {0.5f, 0.5f});  // inside the zone from the start
    jet.SetSimulated(false);
    Steps(20);
    EXPECT_FLOAT_EQ(jet.Position().y, 0.0f);
    EXPECT_TRUE(zoneLog->hits.empty());
    // With triggers left out of ray casts, the jet's box is the one thing the ray could hit, so an
    // empty result shows that a body switched off is not found by queries.
    world.rayCastsHitTriggers = false;
    EXPECT_FALSE(world.RayCast({0.0f, 3.0f}, {0.0f, -1.0f}, 10.0f).has_value());
    world.rayCastsHitTriggers = true;

    jet.SetSimulated(true);
    // The jet was inside the zone all along, yet its entry is reported only now that it takes part
    // in the simulation.
    Steps(2);
    EXPECT_LT(jet.Position().y, 0.0f);
    EXPECT_EQ(zoneLog->Hooks(), (std::vector<std::string>{"enter:jet"}));
}

TEST_F(BodyTest, SwitchingSimulationOffEndsTouches) {
    BoxCollider& ground = StaticBox("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    auto* log = ground.Object().AddComponent<ContactLog>();
    Body& box = DynamicBox("box", {0.0f, 1.0f});
    Steps(10);
    ASSERT_EQ(log->Hooks(), (std::vector<std::string>{"begin:box"}));
    box.SetSimulated(false);
    // No step runs in between: the end of the touch is reported during the SetSimulated call.
    EXPECT_EQ(log->Hooks(), (std::vector<std::string>{"begin:box", "end:box"}));
}

TEST_F(BodyTest, MovingADynamicBodyThroughItsTransformKeepsItsVelocity) {
    Body& turtle = DynamicBox("turtle", {0.0f, 0.0f});
    turtle.SetVelocity({0.0f, 10.0f});
    Steps(1);
    // The current height is passed back in, so the move is sideways only.
    turtle.Object().transform.SetPosition({4.0f, turtle.Object().transform.Position().y, 0.0f});
    Steps(1);
    EXPECT_NEAR(turtle.Position().x, 4.0f, 1e-5f);
    // Two steps of gravity take 0.3924 from 10. A move that reset the body would have lost the
    // upward speed.
    EXPECT_NEAR(turtle.Velocity().y, 10.0f - 2.0f * 9.81f * 0.02f, 1e-4f);
    EXPECT_GT(turtle.Position().y, 0.3f);  // its height still comes from the physics
}

TEST_F(BodyTest, SettingThePositionJumpsWithoutGliding) {
    Body& dinghy = DynamicBox("dinghy", {5.0f, 0.0f});
    dinghy.SetGravityScale(0.0f);
    dinghy.SetPosition({-0.5f, 0.0f});
    EXPECT_FLOAT_EQ(dinghy.Object().transform.Position().x, -0.5f);
    Steps(1);
    EXPECT_FLOAT_EQ(dinghy.Position().x, -0.5f);
    // Had the jump of 5.5 units been treated as motion over one step, it would have left a speed
    // of 275.
    EXPECT_FLOAT_EQ(dinghy.Velocity().x, 0.0f);
}

TEST_F(BodyTest, NoStepWhileTimeStandsStill) {
    Body& box = DynamicBox("box", {0.0f, 0.0f});
    engine.SetTimeScale(0.0f);
    // Frames are run directly, as the test is about frames that pass while game time does not.
    for (int i = 0; i < 10; ++i) engine.Frame(0.02);
    EXPECT_FLOAT_EQ(box.Position().y, 0.0f);
}

TEST_F(BodyTest, ColliderWithoutBodyIsStaticAndAddingABodyCarriesIt) {
    SceneObject& o = Make("crate", {0.0f, 5.0f});
    auto* box = o.AddComponent<BoxCollider>();
    EXPECT_EQ(box->AttachedBody(), nullptr);
    Steps(5);
    EXPECT_FLOAT_EQ(o.transform.Position().y, 5.0f);
    auto* body = o.AddComponent<Body>();
    // The collider that was there first joins the new body within AddComponent, before a step
    // runs.
    EXPECT_EQ(box->AttachedBody(), body);
    Steps(5);
    EXPECT_LT(o.transform.Position().y, 5.0f);
    engine.Destroy(body);
    Steps(1);  // the body leaves at the end of that frame; the collider stays, static again
    EXPECT_EQ(box->AttachedBody(), nullptr);
    // Read after the body is gone, because the frame that removed it may still have moved the
    // crate.
    const float y = o.transform.Position().y;
    Steps(5);
    EXPECT_FLOAT_EQ(o.transform.Position().y, y);
    EXPECT_TRUE(box->InWorld());
}

}  // namespace

namespace {

// No step or frame runs anywhere in this test, so whatever it finds was set up by Instantiate or
// Spawn itself.
TEST_F(PhysicsFixture, CopiesAndSpawnsAreInTheWorldWithinTheCallThatMadeThem) {
    SceneObject& food = Make("food", {0.0f, 0.0f});
    auto* body = food.AddComponent<Body>();
    body->SetGravityScale(0.0f);
    body->SetMass(2.0f);
    food.AddComponent<BoxCollider>(Vector2{1.0f, 0.5f})->SetTrigger(true);

    SceneObject& copy = engine.Instantiate(food, SpawnOptions{.position = Vector3{4.0f, 1.0f, 0.0f}});
    auto* copied = copy.GetComponent<Body>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->Native(), nullptr);
    copied->AddTorque(0.3f, ForceMode::Impulse);
    EXPECT_NEAR(copied->AngularVelocity(), 0.3f / copied->Inertia(), 1e-5f);
    // Equal inertia shows that both the mass and the collider's size were copied.
    EXPECT_NEAR(copied->Inertia(), body->Inertia(), 1e-6f);
    EXPECT_FLOAT_EQ(copied->Position().x, 4.0f);
    EXPECT_TRUE(copy.GetComponent<BoxCollider>()->IsTrigger());
    EXPECT_EQ(copy.GetComponent<BoxCollider>()->AttachedBody(), copied);

    Template item{"item", [](SceneObject& o) {
                      o.AddComponent<Body>();
                      o.AddComponent<CircleCollider>(0.3f);
                  }};
    SceneObject& spawned = engine.Spawn(item, SpawnOptions{.position = Vector3{-3.0f, 2.0f, 0.0f}});
    ASSERT_NE(spawned.GetComponent<Body>()->Native(), nullptr);
    EXPECT_FLOAT_EQ(spawned.GetComponent<Body>()->Position().y, 2.0f);
    // The point lies 0.1 above the centre of a circle of radius 0.3, so the query must already
    // find the new collider.
    EXPECT_EQ(world.OverlapPoint({-3.0f, 2.1f}), spawned.GetComponent<CircleCollider>());
}

}  // namespace
