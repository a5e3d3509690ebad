/*
 * Checks the world's queries: the nearest collider along a ray, the collider under a point, and
 * the object a press would pick. The table of ray cases shares one small scene, rebuilt for every
 * case by SetUp, while the later tests build their own. No frame is run in these tests, so the
 * queries must see colliders, switches and removals at once, without waiting for a step.
 */
#include "PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

namespace {

// Along the x axis: a static wall at x = 3 (no body), a dynamic crate at x = 6, a trigger at
// x = 1.5 that ignores rays unless a case says otherwise.
struct RayCase {
    const char* name;
    Vector2 origin;
    Vector2 direction;
    float distance;
    const char* expected;  // object name, or "" for no hit
    // From the origin to the near edge of the collider, in world units. Not read when no hit is
    // expected.
    float expectedDistance;
};

class RayCastTest : public PhysicsFixture, public ::testing::WithParamInterface<RayCase> {
protected:
    void SetUp() override {
        StaticBox("wall", {3.0f, 0.0f}, {1.0f, 4.0f});
        Body& crate = DynamicBox("crate", {6.0f, 0.0f});
        crate.SetGravityScale(0.0f);
        // Raised to y = 3, above the wall's top at 2, so rays along the x axis miss it and a ray
        // at its own height meets nothing else.
        StaticBox("sensor", {1.5f, 3.0f}, {1.0f, 1.0f}, true);
        // A solid box across the axis from x = 1 to 2, in front of the wall. Rays from the origin
        // reach the wall only if this one is passed over.
        StaticBox("hidden", {1.5f, 0.0f}, {1.0f, 1.0f}).SetIgnoreRayCasts(true);
    }
};

TEST_P(RayCastTest, ReportsTheNearestColliderAndItsBody) {
    const RayCase& c = GetParam();
    const auto hit = world.RayCast(c.origin, c.direction, c.distance);
    if (std::string(c.expected).empty()) {
        // The streamed name is evaluated only when the expectation fails, which means there is a
        // hit to read.
        EXPECT_FALSE(hit.has_value()) << hit->collider->Object().name;
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->Object().name, c.expected);
    EXPECT_NEAR(hit->distance, c.expectedDistance, 1e-3f);
    EXPECT_EQ(hit->body, hit->collider->Object().GetComponent<Body>());  // none for the wall
}

// The distances follow from the half widths of 0.5: from x = 0 to the wall's face is 3 - 0.5 =
// 2.5, and from x = 10 to the crate's is 10 - 6.5 = 3.5. A direction of length 7 gives the same
// 3.5, so distance does not scale with the direction. A range of 2 falls short of 2.5, and a ray
// starting inside the wall goes on to the crate at 5.5, 2.5 away.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayCastTest,
    ::testing::Values(RayCase{"nearestOfTwo", {0.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, "wall", 2.5f},
                      RayCase{"fromTheOtherSide", {10.0f, 0.0f}, {-1.0f, 0.0f}, 20.0f, "crate", 3.5f},
                      RayCase{"directionNeedNotBeUnit", {10.0f, 0.0f}, {-7.0f, 0.0f}, 20.0f, "crate", 3.5f},
                      RayCase{"outOfRange", {0.0f, 0.0f}, {1.0f, 0.0f}, 2.0f, "", 0.0f},
                      RayCase{"nothingThatWay", {0.0f, 0.0f}, {-1.0f, 0.0f}, 50.0f, "", 0.0f},
                      RayCase{"startingInsideSkipsIt", {3.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, "crate", 2.5f},
                      RayCase{"hitsTriggers", {0.0f, 3.0f}, {1.0f, 0.0f}, 20.0f, "sensor", 1.0f},
                      RayCase{"zeroDirection", {0.0f, 0.0f}, {0.0f, 0.0f}, 20.0f, "", 0.0f}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PhysicsFixture, RayCastsSkipTriggersWhenToldAndRemovedColliders) {
    BoxCollider& sensor = StaticBox("sensor", {2.0f, 0.0f}, {1.0f, 1.0f}, true);
    BoxCollider& wall = StaticBox("wall", {4.0f, 0.0f}, {1.0f, 1.0f});
    // The sensor's face at 1.5 is nearer than the wall's at 3.5, so the wall is reported only
    // while triggers are passed over.
    world.rayCastsHitTriggers = false;
    auto hit = world.RayCast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &wall);
    world.rayCastsHitTriggers = true;
    ASSERT_TRUE(world.RayCast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f).has_value());
    EXPECT_EQ(world.RayCast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f)->collider, &sensor);
    engine.Destroy(&sensor.Object());  // still there until the end of the frame, but gone for rays
    hit = world.RayCast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &wall);
}

}  // namespace

namespace {

// The turtle reaches 0.9 sideways and 0.7 upwards, so (0.8, 0.6) is just inside its corner and
// (1.0, 0) just outside its edge.
TEST_F(PhysicsFixture, OverlapPointFindsTheColliderUnderAPointAndSkipsDisabledOnes) {
    BoxCollider& turtle = StaticBox("turtle", {0.0f, 0.0f}, {1.8f, 1.4f});
    Body& ball = DynamicBox("ball", {5.0f, 0.0f});
    ball.SetGravityScale(0.0f);
    EXPECT_EQ(world.OverlapPoint({0.8f, 0.6f}), &turtle);
    EXPECT_EQ(world.OverlapPoint({1.0f, 0.0f}), nullptr);
    EXPECT_EQ(world.OverlapPoint({5.2f, 0.2f}), ball.Object().GetComponent<BoxCollider>());
    turtle.SetEnabled(false);
    EXPECT_EQ(world.OverlapPoint({0.8f, 0.6f}), nullptr);
}

// At (0.1, 0.1) both solid boxes lie under the point and the later one wins. At (0.8, 0.8) the
// item, which ends at 0.5, is out of the way. Disabling the item uncovers the mouth again.
TEST_F(PhysicsFixture, APressTakesTheLatestSolidColliderAndNeverATrigger) {
    BoxCollider& mouth = StaticBox("mouth", {0.0f, 0.0f}, {2.0f, 2.0f});
    BoxCollider& item = StaticBox("item", {0.0f, 0.0f}, {1.0f, 1.0f});  // made later, lies over the mouth
    BoxCollider& coin = StaticBox("coin", {3.0f, 0.0f}, {1.0f, 1.0f});
    coin.SetTrigger(true);
    EXPECT_EQ(world.PickObject({0.1f, 0.1f}), &item.Object());
    EXPECT_EQ(world.PickObject({0.8f, 0.8f}), &mouth.Object());
    EXPECT_EQ(world.PickObject({3.0f, 0.0f}), nullptr);
    item.SetEnabled(false);
    EXPECT_EQ(world.PickObject({0.1f, 0.1f}), &mouth.Object());
}

}  // namespace
