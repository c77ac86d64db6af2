/*
 * Checks which solid contacts are reported, to whom, and when they end. Each test listens on a few
 * objects, steps the physics and compares the recorded strings in exact order. Reading them with
 * Take also empties the recorder, so a later check covers only what happened since.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace islet::testing {
namespace {

using Events = std::vector<std::string>;

class CollisionEventsTest : public PhysicsFixture {};

TEST_F(CollisionEventsTest, RestingBodyBeginsOnceAndEndsWhenLifted) {
    SceneObject* floor = Floor();
    Listen(*floor, "F");
    SceneObject* crate = Object("Crate", Vec3(0, 2, 0));
    Box(*crate, Vec3(1));
    PhysicsBody* body = Body(*crate);
    Listener* c = Listen(*crate, "C");

    Steps(150);  // falls, lands, settles and falls asleep
    EXPECT_EQ(rec.Take(), (Events{"F.Begin(Crate)", "C.Begin(Floor)"})) << "resting contact must not flicker";
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_GT(c->lastNormal.y, 0.9f) << "the crate's normal points from the floor up to it";

    // The crate is asleep by now, and the next step must still notice that its transform was
    // moved.
    crate->transform().SetPosition(Vec3(0, 3, 0));
    body->velocity = Vec3(0);
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"F.End(Crate)", "C.End(Floor)"}));
}

TEST_F(CollisionEventsTest, StaticCollidersTouchingEachOtherReportNothing) {
    Floor();
    // The box stands exactly on the floor's top at y = 0. Neither has a body, and such solid pairs
    // are not reported.
    SceneObject* wall = Object("Wall", Vec3(0, 0.5f, 0));
    Box(*wall, Vec3(1));
    Listen(*wall, "W");
    Steps(3);
    EXPECT_EQ(rec.Take(), Events{});
}

TEST_F(CollisionEventsTest, KinematicBodyAgainstStaticBegins) {
    Floor();
    // The bottom is at y = -0.05, so it starts inside the floor.
    SceneObject* lift = Object("Lift", Vec3(0, 0.45f, 0));
    Box(*lift, Vec3(1));
    Body(*lift, true);
    Listen(*lift, "L");
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"L.Begin(Floor)"}));
}

TEST_F(CollisionEventsTest, BodyObjectHearsAboutCollidersOnItsChildren) {
    Floor();
    SceneObject* cart = Object("Cart", Vec3(0, 0.45f, 0));
    Body(*cart, true);
    Listen(*cart, "Cart");
    SceneObject* wheel = Object("Wheel", Vec3(0, 0.45f, 0), &cart->transform());
    Box(*wheel, Vec3(1));
    Listen(*wheel, "Wheel");
    Steps(1);
    // The object holding the collider hears first, then the object holding the body.
    EXPECT_EQ(rec.Take(), (Events{"Wheel.Begin(Floor)", "Cart.Begin(Floor)"}));
    EXPECT_EQ(wheel->GetComponent<BoxCollider>()->attachedBody(), cart->GetComponent<PhysicsBody>());
}

TEST_F(CollisionEventsTest, RemovingTheFloorEndsTheContact) {
    SceneObject* floor = Floor();
    SceneObject* crate = Object("Crate", Vec3(0, 0.49f, 0));
    Box(*crate, Vec3(1));
    Body(*crate);
    Listen(*crate, "C");
    Steps(2);
    EXPECT_EQ(rec.Take(), (Events{"C.Begin(Floor)"}));
    scene.RemoveNow(*floor);
    // No step runs in between: the removal itself has to report the end.
    EXPECT_EQ(rec.Take(), (Events{"C.End(Floor)"}));
    Steps(5);
    EXPECT_EQ(rec.Take(), Events{});
    EXPECT_LT(crate->transform().position().y, 0.45f) << "nothing holds it up any more";
}

}  // namespace
}  // namespace islet::testing
