/*
 * Checks world bounds, sphere overlaps and raycasts against boxes, spheres and capsules. The
 * queries run straight after the objects are built, mostly without a physics step, so they have to
 * see the current transforms and fields. Solid colliders on every layer count by default; a mask
 * narrows that and a flag adds triggers. Expected values are worked out from positions, sizes and
 * scales.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace islet::testing {
namespace {

class QueriesTest : public PhysicsFixture {};

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(QueriesTest, BoxBoundsFollowRotationAndScale) {
    struct Case {
        const char* name;
        Vec3 position, euler, scale, size, center;
        Vec3 min, max;
    };
    // A box 2 wide has half sides of 1; turned by 45 degrees, its corner points along the axis at
    // sqrt(1 + 1).
    const float r2 = std::sqrt(2.0f);
    // Each row gives position, angles, scale, size and centre, then the expected min and max. In
    // the last row the scale takes the centre from x = 1 to 3, the turn carries it to z = -3, and
    // the side of length 3 then spans -4.5 to -1.5. A negative scale still gives a positive size,
    // as in the second row.
    const Case cases[] = {
        {"plain", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {2, 4, 6}, {0, 0, 0}, {0, 0, 0}, {2, 4, 6}},
        {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 1, -3}, {1, 1, 1}, {0, 0, 0}, {-1, -0.5f, -1.5f}, {1, 0.5f, 1.5f}},
        {"centre scales", {10, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {1, 0, 0}, {11, -1, -1}, {13, 1, 1}},
        {"turned 90 about y", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {2, 1, 4}, {0, 0, 0}, {-2, -0.5f, -1}, {2, 0.5f, 1}},
        {"turned 45 about y", {0, 0, 0}, {0, 45, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}, {-r2, -1, -r2}, {r2, 1, r2}},
        {"turned and scaled", {0, 0, 0}, {0, 90, 0}, {3, 1, 1}, {1, 1, 1}, {1, 0, 0}, {-0.5f, -0.5f, -4.5f}, {0.5f, 0.5f, -1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = Object(c.name, c.position);
        o->transform().SetEulerAngles(c.euler);
        o->transform().localScale = c.scale;
        BoxCollider* box = Box(*o, c.size, false, c.center);
        Bounds b = box->WorldBounds();
        ExpectNear(b.min(), c.min);
        ExpectNear(b.max(), c.max);
        ExpectNear(b.size(), c.max - c.min);
    }
}

TEST_F(QueriesTest, BoundsUnderAScaledTurnedParent) {
    SceneObject* parent = Object("Parent", Vec3(5, 0, 0));
    parent->transform().SetEulerAngles(Vec3(0, 90, 0));
    parent->transform().localScale = Vec3(2, 1, 1);
    // The position is in world space, so the child sits at the parent's own origin and only the
    // shape of its box changes.
    SceneObject* child = Object("Child", Vec3(5, 0, 0), &parent->transform());
    BoxCollider* box = Box(*child, Vec3(1, 1, 1));
    Bounds b = box->WorldBounds();
    // The parent's x (scaled 2) now runs along world -z.
    ExpectNear(b.center, Vec3(5, 0, 0));
    ExpectNear(b.extents, Vec3(0.5f, 0.5f, 1));
}

TEST_F(QueriesTest, OverlapCountsSolidCollidersOnEveryLayerByDefault) {
    // A layer's number is its place in this list, so Walkable is 1 and Slime is 2.
    scene.SetLayers({"Default", "Walkable", "Slime"});
    SceneObject* floor = Object("Floor", Vec3(0, -0.5f, 0));
    floor->layer = 1;
    Box(*floor, Vec3(10, 1, 10));
    SceneObject* floorTrigger = Object("FloorArea", Vec3(0, 0.5f, 0));
    Box(*floorTrigger, Vec3(10, 1, 10), true);
    SceneObject* slime = Object("Slime", Vec3(2, 0.5f, 0));
    slime->layer = 2;
    Sphere(*slime, 0.5f);
    Body(*slime);
    SceneObject* rock = Object("Rock", Vec3(-2, 0.5f, 0));
    Sphere(*rock, 0.5f);

    struct Case {
        const char* name;
        Vec3 center;
        float radius;
        LayerMask mask;
        bool triggers;
        int count;
    };
    // The floor's top is at y = 0. A sphere of 0.5 at 0.6 clears it by 0.1 and at 0.4 sinks in by
    // 0.1. Near the slime the centres are about 0.91 apart, under the 1 that the radii add up to.
    const Case cases[] = {
        {"free point above the floor", {0, 0.6f, 0}, 0.5f, LayerMask::All(), false, 0},
        {"free point, triggers asked for", {0, 0.6f, 0}, 0.5f, LayerMask::All(), true, 1},
        {"touching the floor", {0, 0.4f, 0}, 0.5f, LayerMask::All(), false, 1},
        {"near the slime", {2.9f, 0.6f, 0}, 0.5f, LayerMask::All(), false, 1},
        {"slime and floor", {2, 0.2f, 0}, 0.5f, LayerMask::All(), false, 2},
        {"slime and floor, slimes only", {2, 0.2f, 0}, 0.5f, LayerMask::FromNames(scene, {"Slime"}), false, 1},
        {"slime and floor, walkable only", {2, 0.2f, 0}, 0.5f, LayerMask::FromNames(scene, {"Walkable"}), false, 1},
        {"everything", {0, 0, 0}, 3, LayerMask::All(), false, 3},
        {"everything but default", {0, 0, 0}, 3, LayerMask::FromNames(scene, {"Walkable", "Slime"}), false, 2},
        {"no layers", {0, 0, 0}, 3, LayerMask::None(), true, 0},
        {"far away", {50, 0, 0}, 3, LayerMask::All(), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OverlapSphereCount(scene, c.center, c.radius, c.mask, c.triggers), c.count);
    }
    std::vector<Collider*> hits = OverlapSphere(scene, Vec3(0, 0, 0), 3);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0]->name(), "Floor");  // in the order they joined the world
    EXPECT_EQ(hits[1]->name(), "Slime");
    EXPECT_EQ(hits[2]->name(), "Rock");
}

TEST_F(QueriesTest, CapsulesLieAlongTheirAxisAndScale) {
    SceneObject* log = Object("Log", Vec3(0, 1, 0));
    log->transform().localScale = Vec3(2, 1, 1);
    auto* capsule = log->AddComponent<CapsuleCollider>();
    capsule->axis = 0;
    capsule->radius = 0.5f;
    capsule->height = 2;  // 4 long once scaled, its ends at x = -2 and 2
    Bounds b = capsule->WorldBounds();
    // The scale of 2 on x stretches the length but not the radius, which stays 0.5 across y and z.
    ExpectNear(b.min(), Vec3(-2, 0.5f, -0.5f));
    ExpectNear(b.max(), Vec3(2, 1.5f, 0.5f));
    struct Case {
        Vec3 center;
        int count;
    };
    // The probe's radius is 0.4. For the last one the rounded end's centre is at x = 1.5, y = 1,
    // about 0.94 away, just more than the 0.9 needed to touch.
    const Case cases[] = {{{1.8f, 1, 0}, 1}, {{2.5f, 1, 0}, 0}, {{0, 1.8f, 0}, 1}, {{0, 2.1f, 0}, 0}, {{2.3f, 1.5f, 0}, 0}};  // the last is inside the bounds, off the rounded end
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{c.center.x, c.center.y}));
        EXPECT_EQ(OverlapSphereCount(scene, c.center, 0.4f), c.count);
    }
    RaycastHit hit;
    // The tip is at x = 2, so a ray at 1.9 still strikes the rounded end and one at 2.1 passes it.
    ASSERT_TRUE(Raycast(scene, Vec3(1.9f, 5, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.collider, capsule);
    EXPECT_FALSE(Raycast(scene, Vec3(2.1f, 5, 0), Vec3(0, -1, 0), 10, hit));
}

TEST_F(QueriesTest, OverlapCountsEachColliderOfACompoundBody) {
    SceneObject* player = Object("Player", Vec3(0));
    Box(*player, Vec3(0.4f), false, Vec3(-0.3f, 0, 0));
    Box(*player, Vec3(0.4f), false, Vec3(0.3f, 0, 0));
    Body(*player, true);
    Steps(1);
    EXPECT_EQ(OverlapSphereCount(scene, Vec3(0), 1), 2);
    // This probe spans x 0.4 to 0.8 and the boxes end at -0.1 and 0.5, so just the right one is
    // met.
    EXPECT_EQ(OverlapSphereCount(scene, Vec3(0.6f, 0, 0), 0.2f), 1);
}

TEST_F(QueriesTest, RaycastHitsTheNearest) {
    scene.SetLayers({"Default", "Ground"});
    SceneObject* ground = Object("Ground", Vec3(0, -0.5f, 0));
    ground->layer = 1;
    Box(*ground, Vec3(20, 1, 20));
    SceneObject* crate = Object("Crate", Vec3(0, 1, 0));
    Box(*crate, Vec3(1));
    SceneObject* area = Object("Area", Vec3(0, 3, 0));
    Box(*area, Vec3(2), true);

    RaycastHit hit;
    ASSERT_TRUE(Raycast(scene, Vec3(0, 10, 0), Vec3(0, -1, 0), 100, hit));
    EXPECT_EQ(hit.collider->name(), "Crate") << "the trigger volume above is skipped";
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    ExpectNear(hit.point, Vec3(0, 1.5f, 0), 1e-3f);
    ExpectNear(hit.normal, Vec3(0, 1, 0), 1e-3f);

    // The direction has length 2, yet the distance is still 10 in world units. The mask lets the
    // ray pass the crate.
    ASSERT_TRUE(Raycast(scene, Vec3(0, 10, 0), Vec3(0, -2, 0), 100, LayerMask::FromNames(scene, {"Ground"}), hit));
    EXPECT_EQ(hit.collider->name(), "Ground");
    EXPECT_NEAR(hit.distance, 10, 1e-3f);

    ASSERT_TRUE(Raycast(scene, Vec3(0, 10, 0), Vec3(0, -1, 0), 100, LayerMask::All(), hit, true));
    EXPECT_EQ(hit.collider->name(), "Area");

    // From y = 10 a length of 5 ends at y = 5, well above the crate's top at 1.5.
    EXPECT_FALSE(Raycast(scene, Vec3(0, 10, 0), Vec3(0, -1, 0), 5, hit)) << "too short";
    EXPECT_FALSE(Raycast(scene, Vec3(0, 10, 0), Vec3(0, 1, 0), 100, hit)) << "pointing away";
    EXPECT_FALSE(Raycast(scene, Vec3(0, 10, 0), Vec3(0, 0, 0), 100, hit)) << "no direction";
}

TEST_F(QueriesTest, RaycastSeesTheRightChildOfACompoundBody) {
    SceneObject* player = Object("Player", Vec3(0));
    Box(*player, Vec3(0.4f), false, Vec3(-1, 0, 0));
    SceneObject* hand = Object("Hand", Vec3(1, 0, 0), &player->transform());
    Box(*hand, Vec3(0.4f));
    Body(*player, true);
    RaycastHit hit;
    // The one body on the player holds both boxes, so the hit has to name the box's own object,
    // not the body's.
    ASSERT_TRUE(Raycast(scene, Vec3(1, 5, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.collider->name(), "Hand");
    ASSERT_TRUE(Raycast(scene, Vec3(-1, 5, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.collider->name(), "Player");
}

}  // namespace
}  // namespace islet::testing
