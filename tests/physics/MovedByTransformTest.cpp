/*
 * Checks that colliders moved by writing a transform, whether on their own object, on a parent or
 * on a child of a body, start and end touches just as simulated motion does. Objects are built
 * with the kit, a ContactLog is attached before the first frame, frames of 0.02 s run, and the
 * logged hook names are compared in order. Movement comes from a component inside the physics
 * step, from test code between frames, or from a body's velocity. The last tests cover the link
 * between body and object: simulated motion reaching the transform, and scale reaching the shape.
 */
#include "PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

namespace {

using MovedByTransformTest = PhysicsFixture;

// Scrolls its object left by a fixed amount every physics step, as tiles and coins do.
struct Scroll : Component {
    // Distance per physics step, not per second: at 0.02 s a step, 0.1 makes 5 units a second.
    float step = 0.1f;
    void OnPhysicsStep() override { GetTransform().Translate({-step, 0.0f, 0.0f}); }
};

// Neither object has a body, so this pair depends entirely on the transform change being noticed.
// The tile is solid, but one trigger in the pair is enough to make the hooks enter and exit. The
// tile's left edge starts at -0.5 and the block's right edge is at -2.5, so they meet after about
// 20 steps and part after about 40, when the tile's centre passes -4.
TEST_F(MovedByTransformTest, ScrollingTriggerWithoutBodyMeetsAStaticBlock) {
    BoxCollider& block = StaticBox("DeleteBlock", {-3.0f, 0.0f}, {1.0f, 5.0f}, true);
    auto* blockLog = block.Object().AddComponent<ContactLog>();
    BoxCollider& tile = StaticBox("tile", {0.0f, 0.0f}, {1.0f, 1.0f});
    tile.Object().AddComponent<Scroll>();
    auto* tileLog = tile.Object().AddComponent<ContactLog>();
    ASSERT_TRUE(StepUntil([&] { return tileLog->Count("exit") > 0; }, 200));
    EXPECT_EQ(tileLog->Hooks(), (std::vector<std::string>{"enter:DeleteBlock", "exit:DeleteBlock"}));
    EXPECT_EQ(blockLog->Hooks(), (std::vector<std::string>{"enter:tile", "exit:tile"}));
}

// The scrolling parent has no collider, and the coin's own local position stays fixed, so the
// coin's world position changes through its parent alone. With radius 0.25 it reaches the block's
// edge at x = -2.5 once the tile has gone 2.25 units, about 23 steps.
TEST_F(MovedByTransformTest, CoinOnAScrollingTileMovesWithItsParent) {
    BoxCollider& block = StaticBox("DeleteBlock", {-3.0f, 1.0f}, {1.0f, 1.0f}, true);
    auto* blockLog = block.Object().AddComponent<ContactLog>();
    SceneObject& tile = Make("tile", {0.0f, 0.0f});
    tile.AddComponent<Scroll>();
    SceneObject& coin = tile.CreateChild("coin");
    coin.transform.SetLocalPosition({0.0f, 1.0f, 0.0f});
    coin.AddComponent<CircleCollider>(0.25f)->SetTrigger(true);
    ASSERT_TRUE(StepUntil([&] { return blockLog->Count("enter") > 0; }, 200));
    EXPECT_EQ(blockLog->Hooks(), (std::vector<std::string>{"enter:coin"}));
}

// Covers two pairings that involve no dynamic body: kinematic against a bare collider, and
// kinematic against kinematic. The platform and the other body both have their underside at y =
// 4.75, while the zone's top starts at 0.5, so both touches begin after about 43 rises of 0.1. The
// two targets are 0.75 apart in x, so they add no touch of their own to the logs.
TEST_F(MovedByTransformTest, KinematicBodyMovedByCodeMeetsStaticAndKinematicOnes) {
    BoxCollider& platform = StaticBox("platform", {0.0f, 5.0f}, {4.0f, 0.5f});
    auto* platformLog = platform.Object().AddComponent<ContactLog>();
    SceneObject& other = Make("other", {3.0f, 5.0f});
    other.AddComponent<Body>()->SetType(BodyType::Kinematic);
    other.AddComponent<BoxCollider>(Vector2{0.5f, 0.5f});
    auto* otherLog = other.AddComponent<ContactLog>();

    SceneObject& zone = Make("deadZone", {0.0f, 0.0f});
    zone.AddComponent<Body>()->SetType(BodyType::Kinematic);
    zone.AddComponent<BoxCollider>(Vector2{10.0f, 1.0f});
    auto* zoneLog = zone.AddComponent<ContactLog>();
    // The dead zone rises by transform.
    for (int i = 0; i < 60 && zoneLog->hits.size() < 2; ++i) {
        // The move comes before the frame, so the physics step inside that frame already works
        // with the new position.
        zone.transform.Translate({0.0f, 0.1f, 0.0f});
        engine.Frame(0.02);
    }
    EXPECT_EQ(platformLog->Hooks(), (std::vector<std::string>{"begin:deadZone"}));
    EXPECT_EQ(otherLog->Hooks(), (std::vector<std::string>{"begin:deadZone"}));
    EXPECT_EQ(zoneLog->Count("begin"), 2);
    // Moved back below: both touches end.
    zone.transform.SetPosition({0.0f, -5.0f, 0.0f});
    // A single step has to be enough to notice the jump and end both touches.
    Steps(1);
    EXPECT_EQ(platformLog->Hooks(), (std::vector<std::string>{"begin:deadZone", "end:deadZone"}));
    EXPECT_EQ(otherLog->Hooks(), (std::vector<std::string>{"begin:deadZone", "end:deadZone"}));
}

// A sleeping body is at rest, so the start and end of this touch must both come from the item's
// transform. At (0, 1) the item lies wholly inside the turtle's box and its underside is at y =
// 0.75, above the ground's top at 0.5, which is why the ground does not appear in the item's log.
TEST_F(MovedByTransformTest, ItemMovedBackThroughItsTransformEndsItsContactWithASleepingBody) {
    Body& turtle = DynamicBox("turtle", {0.0f, 1.0f});
    BoxCollider& ground = StaticBox("ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    (void)ground;
    Steps(120);  // long enough for the turtle to fall asleep on the ground
    // Without this check the test could pass with an awake turtle and prove nothing about sleeping
    // ones.
    ASSERT_FALSE(turtle.Native()->IsAwake());
    BoxCollider& item = StaticBox("item", {5.0f, 5.0f}, {0.5f, 0.5f}, true);
    auto* itemLog = item.Object().AddComponent<ContactLog>();
    item.Object().transform.SetPosition({0.0f, 1.0f, 0.0f});  // dragged onto the turtle
    Steps(3);
    EXPECT_EQ(itemLog->Hooks(), (std::vector<std::string>{"enter:turtle"}));
    item.Object().transform.SetPosition({5.0f, 5.0f, 0.0f});  // back to its resting spot
    Steps(3);
    EXPECT_EQ(itemLog->Hooks(), (std::vector<std::string>{"enter:turtle", "exit:turtle"}));
}

// Here the body's velocity moves it, 0.1 units a step, and no code writes the transform. A
// kinematic body is not stopped by the solid wall, so the touch also ends: it begins near x = 2
// after about 20 steps and ends near x = 4.
TEST_F(MovedByTransformTest, KinematicBodyMovingByItsVelocityMeetsAStaticCollider) {
    BoxCollider& wall = StaticBox("wall", {3.0f, 0.0f}, {1.0f, 4.0f});
    auto* wallLog = wall.Object().AddComponent<ContactLog>();
    SceneObject& snail = Make("snail", {0.0f, 0.0f});
    auto* body = snail.AddComponent<Body>();
    body->SetType(BodyType::Kinematic);
    body->SetVelocity({5.0f, 0.0f});
    snail.AddComponent<BoxCollider>();
    ASSERT_TRUE(StepUntil([&] { return !wallLog->hits.empty(); }, 100));
    EXPECT_EQ(wallLog->Hooks(), (std::vector<std::string>{"begin:snail"}));
    // The wall receives the hook, so the value is the snail's velocity minus the wall's: 5 - 0.
    EXPECT_NEAR(wallLog->hits[0].relativeVelocity.x, 5.0f, 1e-4f);
    // The tolerance is 0.1 plus the 0.1 travelled in one step, as the touch is found at a step and
    // not at the exact moment of meeting.
    EXPECT_NEAR(snail.transform.Position().x, 2.0f, 0.1f + 5.0f * 0.02f);  // met as the edges touched
    ASSERT_TRUE(StepUntil([&] { return wallLog->hits.size() > 1; }, 100));
    EXPECT_EQ(wallLog->Hooks(), (std::vector<std::string>{"begin:snail", "end:snail"}));  // it passed through
}

// Two colliders without bodies are not paired just for lying over each other; a move of one of
// them is what brings the pair to life. After the shift the coin spans 0.25 to 0.75, still inside
// the platform, so the enter comes from the move and not from a new overlap.
TEST_F(MovedByTransformTest, StaticCollidersBuiltOverlappingDoNotTouchUntilOneIsMoved) {
    BoxCollider& platform = StaticBox("platform", {0.0f, 0.0f}, {4.0f, 1.0f});
    auto* platformLog = platform.Object().AddComponent<ContactLog>();
    BoxCollider& coin = StaticBox("coin", {0.0f, 0.0f}, {0.5f, 0.5f}, true);
    Steps(5);
    EXPECT_TRUE(platformLog->hits.empty());
    coin.GetTransform().Translate({0.5f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(platformLog->Hooks(), (std::vector<std::string>{"enter:coin"}));
}

TEST_F(MovedByTransformTest, BodyMotionMovesItsObject) {
    Body& box = DynamicBox("box", {0.0f, 10.0f});
    box.SetVelocity({2.0f, 0.0f});
    Steps(10);
    const Vector3 p = box.Object().transform.Position();
    // Ten steps of 0.02 s make 0.2 s, and at 2 units a second that is 0.4. Gravity changes y
    // alone.
    EXPECT_NEAR(p.x, 2.0f * 0.2f, 1e-4f);
    EXPECT_LT(p.y, 10.0f);
    EXPECT_FLOAT_EQ(p.x, box.Position().x);
}

}  // namespace

namespace {

// The probe points sit between the old and the new edges. The crate's right edge goes from 0.5 to
// 1.0, so 0.9 changes from outside to inside; the ball's goes from 3.5 to 4.0, which does the same
// for 3.9. Gravity is off to keep the ball at the probed height.
TEST_F(PhysicsFixture, ShapesFollowTheirObjectsScale) {
    BoxCollider& crate = StaticBox("crate", {0.0f, 0.0f}, {1.0f, 1.0f});
    Body& ball = DynamicBox("ball", {3.0f, 0.0f});
    ball.SetGravityScale(0.0f);
    EXPECT_EQ(world.OverlapPoint({0.9f, 0.0f}), nullptr);
    EXPECT_EQ(world.OverlapPoint({3.9f, 0.0f}), nullptr);
    crate.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    ball.GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    Steps(1);
    EXPECT_EQ(world.OverlapPoint({0.9f, 0.0f}), &crate);
    EXPECT_EQ(world.OverlapPoint({3.9f, 0.0f}), ball.Object().GetComponent<BoxCollider>());
    EXPECT_FLOAT_EQ(ball.Native()->GetMass(), 1.0f);  // the mass set on the body stays
}

}  // namespace
