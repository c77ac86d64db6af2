/*
 * Checks how physics bodies respond to forces, gravity, drag, contacts, springs, sleep and frozen
 * axes, and that a run can be repeated exactly. Tests create bodies, advance the world in fixed
 * steps of 0.02 s, and compare positions and velocities with values worked out by hand. Changes to
 * a body, its collider or its transform take effect in the steps that follow, so several tests run
 * one step first to give the world a settled start. Tests that loop over physical cases clear the
 * scene each time, so pointers from one case must not be kept for the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "tests/engine/physics/physics_fixture.h"

namespace islet::testing {
namespace {

class BodiesTest : public PhysicsFixture {
protected:
    // A 1 x 1 x 1 box body away from everything, without gravity.
    PhysicsBody* Floating(const Vec3& position, float mass = 1) {
        SceneObject* o = Object("Crate", position);
        Box(*o, Vec3(1));
        PhysicsBody* body = Body(*o);
        body->mass = mass;
        // Gravity and turning drag are off so that a test measures just what it applies.
        body->useGravity = false;
        body->angularDrag = 0;
        return body;
    }
};

TEST_F(BodiesTest, ForcesActOverTheNextStepOnly) {
    struct Case {
        const char* name;
        std::function<void(PhysicsBody&)> push;
        Vec3 velocity;  // after one step of 0.02 s on a body of 2 kg
    };
    // A force works through time and mass: 4 / 2 kg * 0.02 s = 0.04. An impulse is divided by mass
    // alone: 1 / 2 = 0.5. A velocity set directly is kept as it is.
    const Case cases[] = {
        {"force", [](PhysicsBody& b) { b.AddForce(Vec3(4, 0, 0)); }, {0.04f, 0, 0}},
        {"two forces add", [](PhysicsBody& b) { b.AddForce(Vec3(4, 0, 0)); b.AddForce(Vec3(0, 0, -2)); }, {0.04f, 0, -0.02f}},
        {"impulse", [](PhysicsBody& b) { b.AddImpulse(Vec3(0, 1, 0)); }, {0, 0.5f, 0}},
        {"set velocity", [](PhysicsBody& b) { b.velocity = Vec3(1, 2, 3); }, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Clear();
        PhysicsBody* body = Floating(Vec3(0), 2);
        // One step with nothing applied, so the push acts on a body the world already simulates.
        Steps(1);
        c.push(*body);
        Steps(1);
        EXPECT_NEAR(body->velocity.x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(body->velocity.y, c.velocity.y, 1e-4f);
        EXPECT_NEAR(body->velocity.z, c.velocity.z, 1e-4f);
        // A force left in the accumulator would raise the velocity again in this second step.
        Steps(1);
        EXPECT_NEAR(glm::length(body->velocity - c.velocity), 0, 1e-4f) << "nothing is added again";
    }
}

// Spheres and boxes meet in closed form: a dropped ball comes to rest on a box's face, rolls off its edge, and a
// dropped crate rests on top of a ball.
TEST_F(BodiesTest, SpheresAndBoxesRestOnEachOther) {
    struct Case {
        const char* name;
        // A function rather than a pointer, because the objects may be created only after the loop
        // has cleared the scene.
        std::function<PhysicsBody*()> build;  // the falling body
        float restingY;                       // its centre after 1.5 s
    };
    // Each height is the support's top plus half the falling shape. The crate's top at 1 plus
    // radius 0.25 gives 1.25; the shelf's box is centred at 1, so its top at 1.5 plus 0.5 gives 2;
    // the rock's radius 2 plus half a crate gives 2.5.
    const Case cases[] = {
        {"ball on the floor",
         [this] {
             Floor();
             SceneObject* ball = Object("Ball", Vec3(0, 2, 0));
             Sphere(*ball, 0.5f);
             return Body(*ball);
         },
         0.5f},
        {"ball on a kinematic crate on the floor",
         [this] {
             Floor();
             SceneObject* crate = Object("Crate", Vec3(0, 0.5f, 0));
             Box(*crate, Vec3(1));
             Body(*crate, true);
             SceneObject* ball = Object("Ball", Vec3(0, 3, 0));
             Sphere(*ball, 0.25f);
             return Body(*ball);
         },
         1.25f},
        {"ball on a box offset from its body (a compound)",
         [this] {
             SceneObject* shelf = Object("Shelf", Vec3(0, 0, 0));
             Box(*shelf, Vec3(2, 1, 2), false, Vec3(0, 1, 0));
             Body(*shelf, true);
             SceneObject* ball = Object("Ball", Vec3(0, 3, 0));
             Sphere(*ball, 0.5f);
             return Body(*ball);
         },
         2.0f},
        {"ball landing on a crate's edge rolls off to the floor",
         [this] {
             Floor();
             SceneObject* crate = Object("Crate", Vec3(0, 0.5f, 0));
             Box(*crate, Vec3(1));
             SceneObject* ball = Object("Ball", Vec3(0.6f, 3, 0));
             Sphere(*ball, 0.25f);
             return Body(*ball);
         },
         0.25f},
        {"crate on a ball",
         [this] {
             SceneObject* rock = Object("Rock", Vec3(0, 0, 0));
             Sphere(*rock, 2);
             SceneObject* crate = Object("Crate", Vec3(0, 3.5f, 0));
             Box(*crate, Vec3(1));
             return Body(*crate);
         },
         2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Clear();
        PhysicsBody* body = c.build();
        // Even a free fall of 2.75 m, the longest drop here, takes about 0.75 s, which leaves half
        // of the 1.5 s for settling.
        Steps(75);
        EXPECT_NEAR(body->object().transform().position().y, c.restingY, 0.03f);
        // The height alone could match while a body is passing through, so it must also have
        // stopped.
        EXPECT_LT(std::abs(body->velocity.y), 0.05f);
    }
}

TEST_F(BodiesTest, GravityAndDrag) {
    // High enough that the ball meets nothing during its one second of falling.
    SceneObject* o = Object("Ball", Vec3(0, 100, 0));
    Sphere(*o, 0.5f);
    PhysicsBody* falling = Body(*o);
    PhysicsBody* sliding = Floating(Vec3(10, 0, 0));
    sliding->drag = 1;
    sliding->velocity = Vec3(10, 0, 0);
    Steps(50);
    EXPECT_NEAR(falling->velocity.y, -9.81f, 1e-3f);
    // Summing 50 separate steps may differ from the exact curve by about 9.81 * 0.02 / 2 = 0.098
    // m, hence the wide tolerance.
    EXPECT_NEAR(o->transform().position().y, 100 - 0.5f * 9.81f, 0.15f);
    // About 3.68. The tolerance is tight enough to tell exponential decay from scaling by 1 - drag
    // * dt at each step, which would give about 3.64.
    EXPECT_NEAR(sliding->velocity.x, 10 * std::exp(-1.0f), 0.01f) << "velocity decays by e^(-drag t)";
}

TEST_F(BodiesTest, ForceAtAPointAlsoTurns) {
    PhysicsBody* body = Floating(Vec3(0));
    Steps(1);
    body->AddForceAtPosition(Vec3(0, 0, 10), Vec3(1, 0, 0));  // pushes the +x side forward
    Steps(1);
    // The same speed as a push through the centre: 10 / 1 kg * 0.02 s = 0.2. Being off-centre adds
    // turning without taking from the linear motion.
    EXPECT_NEAR(body->velocity.z, 0.2f, 1e-4f);
    // The torque is the arm crossed with the force: (1, 0, 0) x (0, 0, 10) = (0, -10, 0).
    EXPECT_LT(body->angularVelocity.y, -0.1f) << "turns about -y";
    EXPECT_NEAR(body->angularVelocity.x, 0, 1e-5f);
}

TEST_F(BodiesTest, FrozenAxesStayFrozen) {
    Floor();
    SceneObject* o = Object("Crate", Vec3(0, 2, 0));
    o->transform().SetEulerAngles(Vec3(0, 30, 0));
    Box(*o, Vec3(1, 2, 0.5f));
    PhysicsBody* body = Body(*o);
    // Leaves x, y and turning about y free. The velocities set next also point along frozen axes,
    // so those parts must be removed as well.
    body->constraints = Freeze::RotationX | Freeze::RotationZ | Freeze::PositionZ;
    body->angularVelocity = Vec3(3, 2, 3);
    body->velocity = Vec3(1, 0, 4);
    for (int step = 0; step < 150; ++step) {
        // Torque, an off-centre force and the landing on the floor all try to tip the crate at the
        // same time.
        body->AddTorque(Vec3(5, 1, -5));
        body->AddForceAtPosition(Vec3(2, 0, 2), o->transform().position() + Vec3(0, 1, 0.25f));
        scene.RunPhysicsStep();
        Quat r = o->transform().rotation();
        // Turning about y leaves the up vector unchanged, so up.y stays 1 at whatever heading, and
        // a lower value means a tilt.
        Vec3 up = r * kUp;
        ASSERT_NEAR(up.y, 1, 1e-4f) << "tilted at step " << step;
        ASSERT_NEAR(o->transform().position().z, 0, 1e-4f) << "moved along z at step " << step;
    }
    EXPECT_GT(AngleBetween(o->transform().rotation(), EulerToQuat(Vec3(0, 30, 0))), 10) << "y stays free";
    EXPECT_GT(o->transform().position().x, 0.5f) << "x stays free";
}

TEST_F(BodiesTest, SpringOscillatesAboutItsRestLengthAndSettles) {
    PhysicsBody* body = Floating(Vec3(2, 0, 0));
    auto* spring = body->object().AddComponent<SpringJoint>();
    spring->spring = 50;
    spring->damper = 1;
    spring->connectedAnchor = Vec3(0, 0, 0);  // no connected body: a point in the world
    // The rest length is taken from the distance at this first step. Moving the body to x = 3
    // before it would make 3 the rest length, and nothing would swing.
    Steps(1);
    EXPECT_NEAR(spring->restLength(), 2, 1e-5f);
    body->object().transform().SetPosition(Vec3(3, 0, 0));
    int crossings = 0;
    float side = 1;
    // With a pull of 50 N per metre on 1 kg, a full swing takes about 0.89 s. These 3 s hold more
    // than three swings with two crossings each, so asking for 4 leaves room for damping.
    for (int step = 0; step < 150; ++step) {
        scene.RunPhysicsStep();
        float offset = body->object().transform().position().x - 2;
        // The product is negative when the body is on the other side from the one last recorded.
        // Flipping side then counts each passage once, and an offset of exactly 0 waits for the
        // next step.
        if (offset * side < 0) {
            ++crossings;
            side = -side;
        }
    }
    EXPECT_GE(crossings, 4) << "it swings through the rest length";
    Steps(600);
    EXPECT_NEAR(body->object().transform().position().x, 2, 0.01f) << "the damper settles it";
    EXPECT_NEAR(spring->currentLength(), 2, 0.01f);
}

TEST_F(BodiesTest, SpringBetweenTwoBodiesKeepsTheirDistance) {
    PhysicsBody* a = Floating(Vec3(0, 0, 0));
    PhysicsBody* b = Floating(Vec3(3, 0, 0));
    auto* spring = a->object().AddComponent<SpringJoint>();
    spring->connectedBody = b;
    spring->spring = 20;
    spring->damper = 2;
    // Fixes the rest length at 3 while both bodies are still; the speed is given only afterwards.
    Steps(1);
    b->velocity = Vec3(2, 0, 0);
    Steps(500);
    float distance = glm::length(b->object().transform().position() - a->object().transform().position());
    EXPECT_NEAR(distance, 3, 0.02f);
    // The spring acts equally on both and nothing else does, so momentum is kept: (0 + 2) / 2 = 1
    // for two equal masses.
    EXPECT_NEAR(a->velocity.x, 1, 0.02f) << "the pull is shared: both move on at the mean speed";
    EXPECT_NEAR(b->velocity.x, 1, 0.02f);
}

TEST_F(BodiesTest, KinematicSwitchStopsAndRestartsFalling) {
    SceneObject* o = Object("Slime", Vec3(0, 10, 0));
    Sphere(*o, 0.5f);
    PhysicsBody* body = Body(*o);
    Steps(10);
    body->isKinematic = true;
    Steps(1);
    float held = o->transform().position().y;
    Steps(20);
    // Exact equality is meant: while the body is kinematic, steps must not change its position at
    // all.
    EXPECT_EQ(o->transform().position().y, held);
    o->transform().SetPosition(Vec3(5, 8, 0));  // the vacuum carries it
    // Lets the world take in the new place while the body is still kinematic, before it is set
    // free.
    Steps(1);
    body->isKinematic = false;
    Steps(10);
    EXPECT_LT(o->transform().position().y, 8);
    // The jump to x = 5 must not turn into speed: 5 m in one step would be 250 m/s, and the body
    // would fly off sideways.
    EXPECT_NEAR(o->transform().position().x, 5, 1e-3f);
}

TEST_F(BodiesTest, RestingBodiesSleepAndForcesWakeThem) {
    Floor();
    SceneObject* o = Object("Crate", Vec3(0, 0.5f, 0));
    Box(*o, Vec3(1));
    PhysicsBody* body = Body(*o);
    Steps(120);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(world().awakeBodyCount(), 0);
    // The force alone has to wake the body; WakeUp is not called here.
    body->AddForce(Vec3(0, 200, 0));
    Steps(1);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_GT(body->velocity.y, 1);
    // Sleep and WakeUp show in IsSleeping at once, with no step between, and Sleep works even on a
    // body that is moving.
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
}

TEST_F(BodiesTest, GameMovingADynamicBodyPutsItThere) {
    PhysicsBody* body = Floating(Vec3(0));
    body->velocity = Vec3(1, 0, 0);
    Steps(5);
    body->object().transform().SetPosition(Vec3(20, 0, 0));
    Steps(1);
    // The step goes on from the new place with the old velocity: 20 + 1 * 0.02 = 20.02. Had the
    // simulated position won, x would be near 0.12.
    EXPECT_NEAR(body->object().transform().position().x, 20.02f, 1e-4f);
}

TEST_F(BodiesTest, ShapeChangesTakeEffect) {
    Floor();
    SceneObject* o = Object("Crate", Vec3(0, 0.5f, 0));
    BoxCollider* box = Box(*o, Vec3(1));
    Body(*o);
    Steps(60);
    box->size = Vec3(1, 3, 1);  // now it pokes 1 m into the floor and is pushed up
    Steps(60);
    EXPECT_NEAR(o->transform().position().y, 1.5f, 0.05f);
    // Scale multiplies the collider's size: a height of 3 becomes 6, so the centre must rise from
    // 1.5 to 3.
    o->transform().localScale = Vec3(1, 2, 1);
    Steps(60);
    EXPECT_NEAR(o->transform().position().y, 3, 0.05f);
}

// Same inputs, same binary: the same poses bit for bit and the same events.
TEST_F(BodiesTest, DeterministicForTheSameInputs) {
    // Uses its own scene and recorder instead of the fixture's, so the second run inherits nothing
    // from the first.
    auto run = [](std::uint64_t& hash, std::vector<std::string>& events) {
        Scene s;
        Recorder r;
        SceneObject* floor = s.CreateObject("Floor");
        floor->transform().SetPosition(Vec3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->size = Vec3(20, 1, 20);
        auto* listener = floor->AddComponent<Listener>();
        listener->recorder = &r;
        listener->label = "F";
        for (int i = 0; i < 40; ++i) {
            SceneObject* o = s.CreateObject("Crate" + std::to_string(i));
            // Columns of 4 by 3 spaced 0.7 apart, each object 0.6 higher than the last, so they
            // fall into a pile with many contacts. For example, i = 5 starts at (-0.3, 4, 0).
            o->transform().SetPosition(Vec3((i % 4) * 0.7f - 1, 1 + i * 0.6f, (i / 4 % 3) * 0.7f - 0.7f));
            o->transform().SetEulerAngles(Vec3(i * 7.0f, i * 13.0f, 0));
            if (i % 2) o->AddComponent<BoxCollider>()->size = Vec3(0.6f);
            else o->AddComponent<SphereCollider>()->radius = 0.35f;
            o->AddComponent<PhysicsBody>();
        }
        for (int step = 0; step < 300; ++step) s.RunPhysicsStep();
        hash = 1469598103934665603ull;
        s.ForEachObject([&](SceneObject& o) {
            Vec3 p = o.transform().position();
            Quat q = o.transform().rotation();
            // Hashing the raw bytes makes a difference in the last bit of one float count, which a
            // comparison with a tolerance would hide. Both runs must also visit the objects in the
            // same order.
            float values[7] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
            unsigned char bytes[sizeof values];
            std::memcpy(bytes, values, sizeof values);
            for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
        });
        events = r.Take();
    };
    std::uint64_t first = 0, second = 0;
    std::vector<std::string> firstEvents, secondEvents;
    run(first, firstEvents);
    run(second, secondEvents);
    // Printed for information and not compared with a stored value, as equal results are promised
    // only within one binary.
    std::printf("pile state hash %016llx, %zu events\n", static_cast<unsigned long long>(first), firstEvents.size());
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstEvents, secondEvents);
    // Two empty lists would be equal too, so a minimum number of events shows that contacts were
    // recorded.
    EXPECT_GE(firstEvents.size(), 8u);
}

TEST_F(BodiesTest, FieldsAreRegistered) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"BoxCollider", {"isTrigger", "size", "center"}},
        {"SphereCollider", {"isTrigger", "radius", "center"}},
        {"CapsuleCollider", {"isTrigger", "radius", "height", "axis", "center"}},
        {"PhysicsBody", {"isKinematic", "mass", "drag", "angularDrag", "useGravity", "constraints", "velocity"}},
        {"SpringJoint", {"connectedBody", "spring", "damper", "anchor", "connectedAnchor"}},
        {"CharacterMover", {"radius", "height", "center", "stepOffset", "slopeLimit", "skinWidth", "detectCollisions"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ComponentType* type = Registry::Get().FindComponent(c.type);
        // Stops the test here, since the lookups below go through this pointer. Missing fields are
        // only expected, so one run names all that are absent from a type.
        ASSERT_NE(type, nullptr);
        for (const char* field : c.fields) EXPECT_NE(type->FindField(field), nullptr) << field;
    }
}

}  // namespace
}  // namespace islet::testing
