/*
 * Moves a capsule through small scenes and checks where it ends up and which events it causes.
 * Each test places a mover and some colliders, calls Move with small displacements and reads the
 * transform straight away, with no physics step in between. Listeners hear of a move later, once a
 * physics step has run. Expected positions come from collider faces, the capsule's radius and its
 * skin width.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace islet::testing {
namespace {

using Events = std::vector<std::string>;

class CharacterMoverTest : public PhysicsFixture {
protected:
    // A capsule 2 high with radius 0.5, its object at its centre, standing on y = 0 when at y = 1.
    CharacterMover* Mover(const Vec3& position, const std::string& name = "Player") {
        SceneObject* o = Object(name, position);
        auto* mover = o->AddComponent<CharacterMover>();
        mover->radius = 0.5f;
        mover->height = 2;
        return mover;
    }
    SceneObject* Block(const std::string& name, const Vec3& center, const Vec3& size) {
        SceneObject* o = Object(name, center);
        Box(*o, size);
        return o;
    }
    void MoveRepeatedly(CharacterMover& m, const Vec3& step, int times) {
        for (int i = 0; i < times; ++i) m.Move(step);
    }
};

TEST_F(CharacterMoverTest, StopsAtAWall) {
    Floor();
    Block("Wall", Vec3(2, 1.5f, 0), Vec3(1, 3, 10));  // its face at x = 1.5
    CharacterMover* m = Mover(Vec3(0, 1.01f, 0));
    // Forty moves of 0.1 would reach x = 4 if nothing were there. The wall's face at 1.5 less the
    // radius of 0.5 leaves the centre at 1, less the skin.
    MoveRepeatedly(*m, Vec3(0.1f, 0, 0), 40);
    Vec3 p = m->transform().position();
    EXPECT_NEAR(p.x, 1.0f - m->skinWidth, 0.01f);
    EXPECT_NEAR(p.y, 1.01f, 0.02f) << "a wall taller than the step does not lift it";
    EXPECT_NEAR(p.z, 0, 1e-4f);
    EXPECT_TRUE(m->lastHits() & kMoveHitSides);
}

TEST_F(CharacterMoverTest, SlidesAlongAWallItMeetsAtAnAngle) {
    Floor();
    Block("Wall", Vec3(2, 1.5f, 0), Vec3(1, 3, 20));
    CharacterMover* m = Mover(Vec3(0, 1.01f, 0));
    // Thirty moves ask for 3 along both x and z. The wall stops x near 1, while z must still
    // arrive at 3.
    MoveRepeatedly(*m, Vec3(0.1f, 0, 0.1f), 30);
    Vec3 p = m->transform().position();
    EXPECT_NEAR(p.x, 1.0f - m->skinWidth, 0.01f);
    EXPECT_NEAR(p.z, 3.0f, 0.05f) << "the part of the move along the wall is kept";
}

TEST_F(CharacterMoverTest, SlidesAlongATurnedWall) {
    Floor();
    SceneObject* wall = Block("Wall", Vec3(3, 1.5f, 0), Vec3(1, 3, 20));
    wall->transform().SetEulerAngles(Vec3(0, 45, 0));
    CharacterMover* m = Mover(Vec3(0, 1.01f, 0));
    // Contact comes near x = 1.6, where (3 - x) / sqrt(2) has shrunk to about 1. Of the 4.4 left
    // along x, half shows up as z, about 2.2, well over the 1.5 asked for below.
    MoveRepeatedly(*m, Vec3(0.1f, 0, 0), 60);
    Vec3 p = m->transform().position();
    // The wall's long side now runs along (1, 0, 1) through (3, 0, 0); the mover keeps half its thickness
    // plus its radius plus its skin from that line.
    Vec3 across = glm::normalize(Vec3(-1, 0, 1));
    EXPECT_NEAR(glm::dot(p - Vec3(3, 0, 0), across), 1 + m->skinWidth, 0.01f);
    EXPECT_GT(p.z, 1.5f) << "pushed along x at a wall turned 45 degrees, it slides along it";
    EXPECT_NEAR(p.y, 1.01f, 0.02f);
}

TEST_F(CharacterMoverTest, FallsOntoAFloorAndStandsThere) {
    Floor();
    CharacterMover* m = Mover(Vec3(0, 3, 0));
    m->Move(Vec3(0, -0.5f, 0));
    EXPECT_FALSE(m->isGrounded());
    MoveRepeatedly(*m, Vec3(0, -0.5f, 0), 10);
    EXPECT_TRUE(m->isGrounded());
    EXPECT_TRUE(m->lastHits() & kMoveHitBelow);
    EXPECT_NEAR(m->transform().position().y, 1 + m->skinWidth, 0.01f);
    // Walking on it keeps it grounded and level.
    MoveRepeatedly(*m, Vec3(0.1f, 0, 0), 10);
    EXPECT_TRUE(m->isGrounded());
    EXPECT_NEAR(m->transform().position().y, 1 + m->skinWidth, 0.01f);
    EXPECT_NEAR(m->transform().position().x, 1, 1e-3f);
}

TEST_F(CharacterMoverTest, StepsOntoALowLedgeButNotAHighOne) {
    struct Case {
        const char* name;
        float ledge;
        bool climbs;
    };
    // The mover's step height is left at its default, which has to lie between 0.28 and 0.5 for
    // these results.
    const Case cases[] = {{"low", 0.2f, true}, {"just under the step", 0.28f, true}, {"high", 0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Clear();
        Floor();
        Block("Ledge", Vec3(4, c.ledge / 2, 0), Vec3(4, c.ledge, 4));  // from x = 2 to 6
        CharacterMover* m = Mover(Vec3(0, 1.01f, 0));
        MoveRepeatedly(*m, Vec3(0.1f, 0, 0), 30);
        // The small drop puts the mover down on whatever is under it, so height and grounding are
        // checked at rest.
        m->Move(Vec3(0, -0.1f, 0));
        Vec3 p = m->transform().position();
        if (c.climbs) {
            EXPECT_GT(p.x, 2.9f) << "rounding the edge costs a little of the move";
            EXPECT_NEAR(p.y, 1 + c.ledge + m->skinWidth, 0.02f);
            EXPECT_TRUE(m->isGrounded());
        } else {
            EXPECT_NEAR(p.x, 1.5f - m->skinWidth, 0.01f);
            EXPECT_NEAR(p.y, 1.0f + m->skinWidth, 0.02f);
        }
    }
}

TEST_F(CharacterMoverTest, WalkingIntoASolidBoxRaisesCollisionBeginOnBothSides) {
    SceneObject* farm = Block("Farm", Vec3(2, 0, 0), Vec3(1, 2, 2));
    Listen(*farm, "Farm");
    CharacterMover* m = Mover(Vec3(0, 0, 0));
    Listen(m->object(), "Player");
    Steps(1);
    EXPECT_EQ(rec.Take(), Events{});
    // Four moves of 0.25 ask for x = 1, where the capsule's side meets the box's face at 1.5. It
    // stops short by its skin, and that must still count as touching.
    MoveRepeatedly(*m, Vec3(0.25f, 0, 0), 4);
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"Farm.Begin(Player)", "Player.Begin(Farm)"}));
    Steps(3);
    EXPECT_EQ(rec.Take(), Events{}) << "standing against it is one contact";
    m->Move(Vec3(-1, 0, 0));
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"Farm.End(Player)", "Player.End(Farm)"}));
}

TEST_F(CharacterMoverTest, BrushingPastWithinOneFrameStillBegins) {
    // The post spans x 0.9 to 1.1, so a capsule at x = 0.5, whose side reaches 1, meets it by 0.1
    // and has to slide round.
    SceneObject* post = Block("Post", Vec3(1, 0, 0), Vec3(0.2f, 2, 0.2f));
    Listen(*post, "Post");
    CharacterMover* m = Mover(Vec3(0, 0, -2));
    // Slides past the post within one frame: the move ran into it though it ends clear of it.
    m->Move(Vec3(0.5f, 0, 0));
    m->Move(Vec3(0, 0, 4));
    m->Move(Vec3(-2, 0, 0));
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"Post.Begin(Player)"}));
    // No move happens before this step, so the contact remembered from the earlier moves runs out
    // and ends.
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"Post.End(Player)"}));
}

TEST_F(CharacterMoverTest, EntersTriggersWithoutBeingStopped) {
    SceneObject* zone = Object("Shop", Vec3(2, 0, 0));
    Box(*zone, Vec3(1, 2, 2), true);
    Listen(*zone, "Shop");
    CharacterMover* m = Mover(Vec3(0, 0, 0));
    Listen(m->object(), "Player");
    m->Move(Vec3(2, 0, 0));
    EXPECT_NEAR(m->transform().position().x, 2, 1e-4f);
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"Shop.Enter(Player)", "Player.Enter(Shop)"}));
}

TEST_F(CharacterMoverTest, WithCollisionDetectionOffNothingSeesIt) {
    SceneObject* zone = Object("Shop", Vec3(0, 0, 0));
    Box(*zone, Vec3(2, 2, 2), true);
    Listen(*zone, "Shop");
    CharacterMover* m = Mover(Vec3(0, 0, 1.2f));
    // The capsule's side is at z = 1.7 and the wall's face at 1.71, a gap small enough to count as
    // touching. The capsule also reaches 0.3 into the zone, which ends at z = 1.
    SceneObject* wall = Block("Wall", Vec3(0, 0, 1.81f), Vec3(2, 2, 0.2f));
    Listen(*wall, "Wall");
    m->detectCollisions = false;
    Steps(2);
    EXPECT_EQ(rec.Take(), Events{});
    m->detectCollisions = true;
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"Shop.Enter(Player)", "Wall.Begin(Player)"}));
}

TEST_F(CharacterMoverTest, OwnCollidersNeitherStopItNorTouchIt) {
    Floor();
    CharacterMover* m = Mover(Vec3(0, 1.01f, 0));
    SceneObject* nozzle = Object("Nozzle", Vec3(0.6f, 1, 0), &m->transform());
    nozzle->tag = "Vacuum";
    Box(*nozzle, Vec3(0.5f), true);
    // The sphere is wider than the capsule, and the nozzle's box starts at x = 0.35, inside it.
    // Either would show up in the results if the mover did not skip its own colliders.
    Sphere(m->object(), 0.6f);
    Listen(m->object(), "Player");
    MoveRepeatedly(*m, Vec3(0.1f, 0, 0), 10);
    EXPECT_NEAR(m->transform().position().x, 1, 1e-3f);
    EXPECT_NEAR(nozzle->transform().position().x, 1.6f, 1e-3f);
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"Player.Begin(Floor)"})) << "its own sphere and nozzle are not others";
}

TEST_F(CharacterMoverTest, PushesDynamicBodiesOutOfItsWay) {
    Floor();
    SceneObject* ball = Object("Ball", Vec3(0, 0.3f, 0));
    Sphere(*ball, 0.3f);
    Body(*ball);
    CharacterMover* m = Mover(Vec3(-0.6f, 1.01f, 0));
    (void)m;
    // Move is not called, so the step itself has to push the ball. The two are clear of each other
    // at about x = 0.17, as the lower cap's centre is at y = 0.51 and the radii add up to 0.8.
    Steps(30);
    EXPECT_GT(ball->transform().position().x, 0.15f) << "the ball started inside the capsule and was pushed out";
}

}  // namespace
}  // namespace islet::testing
