// The character mover as an obstacle: bodies that run into it bounce off it,
// bodies the game moves into it pass into it, and neither moves it; only its
// own moves do, and those still stop at bodies and slide along them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace islet::testing {
namespace {

constexpr float kStep = 0.02f;
// What the player's own gravity asks of the mover at every step while it stands.
const Vec3 kStandingFall(0, -2 * kStep, 0);

// The distance from p to the mover's axis, the segment between the centres of its caps.
float DistanceToAxis(const Vec3& p, const Vec3& moverCenter, float halfSegment) {
    Vec3 onAxis(moverCenter.x, std::clamp(p.y, moverCenter.y - halfSegment, moverCenter.y + halfSegment),
                moverCenter.z);
    return glm::length(p - onAxis);
}

class CharacterMoverObstacleTest : public PhysicsFixture {
protected:
    // A capsule 2 high with radius 0.5 standing on the floor, its object at its centre.
    CharacterMover* StandingMover() {
        Floor();
        SceneObject* o = Object("Player", Vec3(0, 1.02f, 0));
        auto* mover = o->AddComponent<CharacterMover>();
        mover->radius = 0.5f;
        mover->height = 2;
        mover->Move(Vec3(0, -0.1f, 0));
        return mover;
    }
    PhysicsBody* Thrown(const std::string& name, const Vec3& at, const Vec3& velocity, bool box) {
        SceneObject* o = Object(name, at);
        if (box)
            Box(*o, Vec3(0.5f));
        else
            Sphere(*o, 0.25f);
        PhysicsBody* body = Body(*o);
        body->velocity = velocity;
        return body;
    }
    // Steps the world as the game does while the player stands still, calling between(step) before each.
    void Stand(CharacterMover& m, int steps, const std::function<void(int)>& between = {}) {
        for (int i = 0; i < steps; ++i) {
            if (between) between(i);
            m.Move(kStandingFall);
            Steps(1);
        }
    }
};

struct Throw {
    Vec3 from;
    Vec3 velocity;
    bool box = false;
};

struct ThrowCase {
    const char* name;
    std::vector<Throw> throws;
};

TEST_F(CharacterMoverObstacleTest, ThrownBodiesBounceOffAStandingMover) {
    const ThrowCase cases[] = {
        {"a fast ball at its chest", {{Vec3(-3, 1.2f, 0), Vec3(15, 0, 0)}}},
        {"a slow ball rolling at its feet", {{Vec3(0, 0.25f, -2), Vec3(0, 0, 1.2f)}}},
        {"a box from a diagonal", {{Vec3(2, 0.8f, 2), Vec3(-6, 1, -6), true}}},
        {"a ball dropped on its head", {{Vec3(0.1f, 4, 0), Vec3(0, -3, 0)}}},
        {"a volley from four sides at once",
         {{Vec3(-3, 1.5f, 0), Vec3(12, 0, 0)},
          {Vec3(3, 0.3f, 0.2f), Vec3(-4, 0, 0), true},
          {Vec3(0, 0.25f, 3), Vec3(0, 0, -2)},
          {Vec3(0.3f, 1.4f, -3), Vec3(0, 1, 8), true}}},
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Clear();
        CharacterMover* m = StandingMover();
        const Vec3 start = m->transform().position();
        std::vector<PhysicsBody*> bodies;
        for (std::size_t i = 0; i < c.throws.size(); ++i) {
            const Throw& t = c.throws[i];
            bodies.push_back(Thrown("Thrown" + std::to_string(i), t.from, t.velocity, t.box));
        }
        std::vector<float> closest(bodies.size(), 1e9f);
        Stand(*m, 150, [&](int) {
            for (std::size_t i = 0; i < bodies.size(); ++i)
                closest[i] = std::min(closest[i], DistanceToAxis(bodies[i]->transform().position(), start, 0.5f));
        });
        EXPECT_LT(glm::length(m->transform().position() - start), 1e-3f) << "it stays where it stood";
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            SCOPED_TRACE(i);
            const Throw& t = c.throws[i];
            // A ball 0.25 in radius, or a box 0.5 wide, touches the capsule at 0.75 or more from its axis; one
            // step's travel may take it deeper before the contact turns it.
            EXPECT_GT(closest[i], 0.75f - glm::length(t.velocity) * kStep - 0.05f)
                << "it bounced off instead of passing into it";
            Vec3 along = glm::normalize(t.velocity);
            EXPECT_LT(glm::dot(bodies[i]->velocity, along), 0.5f * glm::length(t.velocity))
                << "the mover took its speed";
        }
    }
}

struct MovedIntoCase {
    const char* name;
    // Builds what comes at the mover and returns what moves it at each step.
    std::function<std::function<void(int)>()> build;
};

TEST_F(CharacterMoverObstacleTest, BodiesMovedIntoAStandingMoverDoNotShoveIt) {
    const MovedIntoCase cases[] = {
        {"a kinematic box hopping through it",
         [this]() -> std::function<void(int)> {
             SceneObject* o = Object("Hopper", Vec3(-2, 0.4f, 0.2f));
             Box(*o, Vec3(0.8f));
             Body(*o, true);
             return [o](int step) {
                 float time = step * kStep;
                 float hop = 0.5f * std::fabs(std::sin(time * 4));
                 o->transform().SetPosition(Vec3(-2 + 1.2f * time, 0.4f + hop, 0.2f));
             };
         }},
        {"a jelly carried by its parent, free to move only up and down",
         [this]() -> std::function<void(int)> {
             SceneObject* slime = Object("Slime", Vec3(0.3f, 0, 2));
             SceneObject* jelly = Object("Jelly", Vec3(0, 0.85f, 0), &slime->transform());
             Sphere(*jelly, 0.8f);
             PhysicsBody* body = Body(*jelly);
             body->drag = 15;
             body->constraints = Freeze::PositionX | Freeze::PositionZ | Freeze::Rotation;
             return [slime](int step) {
                 float z = std::max(-2.0f, 2 - 1.2f * step * kStep);
                 slime->transform().SetPosition(Vec3(0.3f, 0, z));
             };
         }},
        {"a kinematic slab rising into its feet",
         [this]() -> std::function<void(int)> {
             SceneObject* o = Object("Lift", Vec3(0, -0.1f, 0));
             Box(*o, Vec3(2, 0.2f, 2));
             Body(*o, true);
             return [o](int step) { o->transform().SetPosition(Vec3(0, std::min(0.1f, -0.1f + step * 0.005f), 0)); };
         }},
        {"a heavy box leaning on it",
         [this]() -> std::function<void(int)> {
             SceneObject* o = Object("Crate", Vec3(0.95f, 1.5f, 0));
             Box(*o, Vec3(1));
             Body(*o)->mass = 50;
             o->transform().SetEulerAngles(Vec3(0, 0, 20));
             return {};
         }},
        {"a ball pressed against it",
         [this]() -> std::function<void(int)> {
             SceneObject* o = Object("Ball", Vec3(0, 0.25f, -0.7f));
             Sphere(*o, 0.25f);
             PhysicsBody* body = Body(*o);
             return [body](int) { body->AddForce(Vec3(0, 0, 30)); };
         }},
    };
    for (const MovedIntoCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Clear();
        CharacterMover* m = StandingMover();
        const Vec3 start = m->transform().position();
        std::function<void(int)> drive = c.build();
        float farthest = 0;
        Stand(*m, 200, [&](int step) {
            if (drive) drive(step);
            farthest = std::max(farthest, glm::length(m->transform().position() - start));
        });
        EXPECT_LT(farthest, 1e-3f) << "it never left where it stood";
        EXPECT_TRUE(m->isGrounded());
        // Whatever is left in or against it, it walks off at the speed it is given.
        Vec3 before = m->transform().position();
        for (int i = 0; i < 10; ++i) m->Move(Vec3(0, 0, 0.05f) + kStandingFall);
        Vec3 walked = m->transform().position() - before;
        EXPECT_NEAR(walked.z, 0.5f, 1e-3f);
        EXPECT_NEAR(walked.x, 0, 1e-3f);
    }
}

TEST_F(CharacterMoverObstacleTest, ABodyInsideItHoldsItBackOnlyTowardTheBody) {
    struct Case {
        const char* name;
        Vec3 step;
        float expected;  // how far ten steps take it along step
    };
    const Case cases[] = {
        {"away from it", Vec3(-0.05f, 0, 0), 0.5f},
        {"along it", Vec3(0, 0, 0.05f), 0.5f},
        {"into it", Vec3(0.05f, 0, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Clear();
        CharacterMover* m = StandingMover();
        const Vec3 start = m->transform().position();
        // Reaches 0.3 into the capsule's side from x = 0.2 to 1.
        SceneObject* o = Object("Crate", Vec3(0.6f, 1, 0));
        Box(*o, Vec3(0.8f));
        Body(*o, true);
        Stand(*m, 3);
        for (int i = 0; i < 10; ++i) m->Move(c.step + kStandingFall);
        Vec3 moved = m->transform().position() - start;
        Vec3 along = glm::normalize(c.step);
        EXPECT_NEAR(glm::dot(moved, along), c.expected, 1e-3f);
        EXPECT_NEAR(glm::length(moved - along * glm::dot(moved, along)), 0, 1e-3f) << "nothing turned it";
    }
}

struct BlockerCase {
    const char* name;
    bool body, kinematic;
};

// A 1 m cube from x = 1.5 to 2.5 resting on the floor, static or a body.
class BlockedByTest : public CharacterMoverObstacleTest, public ::testing::WithParamInterface<BlockerCase> {
protected:
    SceneObject* Blocker(const Vec3& at, const Vec3& size) {
        SceneObject* o = Object("Blocker", at);
        Box(*o, size);
        if (GetParam().body) {
            PhysicsBody* b = Body(*o, GetParam().kinematic);
            b->mass = 5;
        }
        return o;
    }
};

TEST_P(BlockedByTest, AMovingMoverStopsAtItAndSlidesAlongIt) {
    CharacterMover* m = StandingMover();
    SceneObject* wall = Blocker(Vec3(2, 0.75f, 0), Vec3(1, 1.5f, 6));
    Steps(5);
    const Vec3 wallAt = wall->transform().position();
    for (int i = 0; i < 40; ++i) {
        m->Move(Vec3(0.1f, 0, 0) + kStandingFall);
        Steps(1);
    }
    Vec3 p = m->transform().position();
    EXPECT_NEAR(p.x, 1.0f - m->skinWidth, 0.01f) << "it stops a skin short";
    EXPECT_NEAR(p.z, 0, 1e-4f);
    EXPECT_TRUE(m->lastHits() & kMoveHitSides);
    for (int i = 0; i < 20; ++i) {
        m->Move(Vec3(0.1f, 0, 0.1f) + kStandingFall);
        Steps(1);
    }
    p = m->transform().position();
    EXPECT_NEAR(p.x, 1.0f - m->skinWidth, 0.01f);
    EXPECT_NEAR(p.z, 2.0f, 0.05f) << "the part of the move along it is kept";
    EXPECT_NEAR(p.y, 1 + m->skinWidth, 0.01f);
    EXPECT_LT(glm::length(wall->transform().position() - wallAt), 1e-3f) << "its moves push nothing";
}

const BlockerCase blockers[] = {
    {"static", false, false},
    {"dynamic", true, false},
    {"kinematic", true, true},
};
INSTANTIATE_TEST_SUITE_P(Blockers, BlockedByTest, ::testing::ValuesIn(blockers),
                         [](const ::testing::TestParamInfo<BlockerCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace islet::testing
