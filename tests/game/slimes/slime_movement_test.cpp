/*
 * Steps a simulated scene in 0.02 s frames and checks how slimes alternate between resting and
 * hopping. A typical test switches on a slime assembled by the fixture, waits until canMove turns
 * true, then reads the body's height, newPos or the agent's path. The floor area reaches the
 * movement through the suction handler's col, so a test that wants walking has to assign it.
 * Randomly drawn values are checked against ranges, often over several repeats. The farm slime at
 * the end hops on the same cycle with neither agent nor floor.
 */
#include "game/slimes/slime_movement.h"

#include <gtest/gtest.h>

#include "engine/nav/nav_agent.h"
#include "engine/nav/walkable_surface_builder.h"
#include "engine/physics/colliders.h"
#include "engine/present/material.h"
#include "engine/present/renderer.h"
#include "game/slimes/farm_slime_handler.h"
#include "game/slimes/slime_suction_handler.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::SceneObject;
using islet::Vec3;

// A wild slime on a 10 x 10 floor with a walkable mesh; its floor area is set by hand.
class SlimeMovementTest : public islet::testing::SceneFixture {
protected:
    SceneObject* floor = nullptr;
    islet::BoxCollider* area = nullptr;
    SceneObject* slime = nullptr;
    SceneObject* body = nullptr;
    SlimeMovement* movement = nullptr;
    SlimeSuctionHandler* suction = nullptr;
    islet::NavAgent* agent = nullptr;

    void SetUp() override {
        scene.SetLayers({"Default", "Walkable"});
        floor = scene.CreateObject("Floor");
        floor->layer = scene.LayerIndex("Walkable");
        // With a height of 1, a centre at -0.5 puts the walking surface at y = 0.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<islet::BoxCollider>()->size = {10, 1, 10};
        SceneObject* zone = scene.CreateObject("FloorZone");
        zone->tag = "Floor";
        zone->transform().SetPosition({0, 0.5f, 0});
        area = zone->AddComponent<islet::BoxCollider>();
        area->size = {10, 1, 10};
        area->isTrigger = true;
        auto* builder = scene.CreateObject("Navigation")->AddComponent<islet::WalkableSurfaceBuilder>();
        builder->size = {40, 20, 40};
        // The rebuild comes after the floor has its collider and layer, so that the mesh can
        // include it.
        builder->Rebuild();

        slime = scene.CreateDetached("WildSlime");
        // Kept inactive while it is put together, so agent, body and suction handler are wired
        // before Enable() starts the cycle. The suction handler's col stays unset here.
        slime->SetActive(false);
        agent = slime->AddComponent<islet::NavAgent>();
        movement = slime->AddComponent<SlimeMovement>();
        body = scene.CreateDetached("Body");
        body->transform().SetParent(&slime->transform());
        body->transform().localPosition = {0, 0.5f, 0};
        SceneObject* trigger = scene.CreateDetached("Suction");
        trigger->transform().SetParent(&body->transform());
        suction = trigger->AddComponent<SlimeSuctionHandler>();
        movement->slimeSuctionHandler = suction;
        movement->agent = agent;
        movement->obj = body;
        scene.Attach(*slime, nullptr);
        slime->transform().SetPosition({1, 0, 1});
    }

    void Enable() { slime->SetActive(true); }
    // Runs physics-step-sized frames until the slime hops, at most limit seconds; the time of the hop's start.
    double RunUntilHop(double limit) {
        // The result is 0 if a hop is already under way and about limit if none came, so canMove
        // has to be read to know whether a hop began.
        const double start = scene.time.time;
        while (!movement->canMove && scene.time.time - start < limit) Frame(0.02f);
        return scene.time.time - start;
    }
};

TEST_F(SlimeMovementTest, RestsTwoOrThreeSecondsThenHopsForAQuarterToHalfASecond) {
    Enable();
    for (int cycle = 0; cycle < 8; ++cycle) {
        SCOPED_TRACE(cycle);
        double rest = RunUntilHop(5);
        EXPECT_TRUE(movement->canMove);
        // The rest is bounded for the first cycle, which is timed from the enable. The extra 0.03
        // covers a hop noticed one 0.02 s frame late.
        if (cycle == 0) {
            EXPECT_GE(rest, 2.0 - 1e-6) << "a slime never hops earlier than 2 s after it is enabled";
            EXPECT_LE(rest, 3.0 + 0.03);
        }
        // Hop time is counted in whole frames, so a hop of 0.5 s may read 0.52, still under the
        // limit of 0.53.
        double hop = 0;
        while (movement->canMove) {
            Frame(0.02f);
            hop += 0.02;
        }
        EXPECT_GE(hop, 0.25 - 1e-6);
        EXPECT_LE(hop, 0.5 + 0.03);
    }
}

TEST_F(SlimeMovementTest, SizeIsDrawnAnewAtEveryEnable) {
    for (int i = 0; i < 20; ++i) {
        Enable();
        Vec3 s = slime->transform().localScale;
        // Exact equality works because one drawn number has to serve all three axes.
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.x, s.z);
        EXPECT_GE(s.x, 0.3f);
        EXPECT_LE(s.x, 0.5f);
        // Switching off again makes the next Enable() a real change of state, which is what
        // triggers a new draw.
        slime->SetActive(false);
    }
}

TEST_F(SlimeMovementTest, DestinationsLieInsideTheAreaAtTheSlimesOwnHeight) {
    suction->col = area;
    Enable();
    Frame(0.02f);
    for (int hop = 0; hop < 10; ++hop) {
        RunUntilHop(5);
        const Vec3 to = movement->newPos;
        // The draw keeps one unit away from each edge: a width of 10 gives 10 / 2 - 1 = 4 on
        // either side of the centre.
        EXPECT_GE(to.x, -4.0f);
        EXPECT_LE(to.x, 4.0f);
        EXPECT_GE(to.z, -4.0f);
        EXPECT_LE(to.z, 4.0f);
        EXPECT_FLOAT_EQ(to.y, slime->transform().position().y);
        // newPos is known when the hop starts, but the agent's path is read one frame later, once
        // it has been sent there.
        Frame(0.02f);
        ASSERT_TRUE(agent->hasPath()) << "the agent is sent toward newPos during the hop";
        EXPECT_NEAR(agent->destination().x, to.x, 0.3f);
        EXPECT_NEAR(agent->destination().z, to.z, 0.3f);
        while (movement->canMove) Frame(0.02f);
    }
}

TEST_F(SlimeMovementTest, NarrowAreaDrawsOnItsCentreLine) {
    area->size = {1.5f, 1, 10};
    area->transform().SetPosition({2, 0.5f, 0});
    suction->col = area;
    for (int i = 0; i < 10; ++i) {
        // Taking one unit off both sides of a width of 1.5 leaves -0.5, so no range remains and x
        // falls on the centre, 2. The length of 10 still leaves -4 to 4 for z.
        ASSERT_TRUE(movement->GetRandomPosition(area));
        EXPECT_FLOAT_EQ(movement->newPos.x, 2.0f);
        EXPECT_GE(movement->newPos.z, -4.0f);
        EXPECT_LE(movement->newPos.z, 4.0f);
    }
}

TEST_F(SlimeMovementTest, WithoutAFloorYetItHopsInPlace) {
    Enable();
    RunUntilHop(5);
    ASSERT_TRUE(movement->canMove);
    while (movement->canMove) Frame(0.02f);
    EXPECT_FALSE(agent->hasPath());
    // With no area to draw from, newPos keeps its zero value and the missing floor is not reported
    // as a warning.
    EXPECT_EQ(movement->newPos, Vec3(0));
    EXPECT_TRUE(Warnings().empty());

    // The area is assigned while the cycle is running, so the next hop has to pick it up without a
    // new enable.
    suction->col = area;
    RunUntilHop(5);
    Frame(0.02f);
    EXPECT_TRUE(agent->hasPath()) << "once it has touched a floor it walks";
}

TEST_F(SlimeMovementTest, AHopLiftsTheBodyByMovespeedTimesItsLength) {
    Enable();
    RunUntilHop(5);
    // Half a second of physics steps at Movespeed 1: 25 steps of 0.02 s.
    movement->StopAllRoutines();
    // With the routines stopped, canMove belongs to the test. Otherwise a hop drawn at 0.25 s
    // would end after about half of the 25 steps.
    movement->canMove = true;
    const float before = body->transform().position().y;
    for (int i = 0; i < 25; ++i) scene.RunPhysicsStep();
    EXPECT_NEAR(body->transform().position().y - before, 0.5f, 1e-4f);
}

TEST_F(SlimeMovementTest, LiftFollowsTheBodysOwnUpAxisNotItsScale) {
    body->transform().localScale = {3, 3, 3};
    // A quarter turn about z lays the body's up axis along the world's horizontal, so a lift along
    // world up would fail the direction check.
    body->transform().SetEulerAngles({0, 0, 90});
    Enable();
    Frame(0.02f);
    movement->StopAllRoutines();
    movement->canMove = true;
    movement->Movespeed = 2;
    const Vec3 before = body->transform().position();
    for (int i = 0; i < 10; ++i) scene.RunPhysicsStep();
    Vec3 moved = body->transform().position() - before;
    // Ten steps of 0.02 s at Movespeed 2 give 0.4. If the scale of 3 counted, the distance would
    // be 1.2.
    EXPECT_NEAR(glm::length(moved), 0.4f, 1e-4f);
    EXPECT_NEAR(glm::dot(moved / glm::length(moved), body->transform().up()), 1.0f, 1e-4f);
}

TEST_F(SlimeMovementTest, StoppedDuringAHopItNeverHopsAgain) {
    suction->col = area;
    Enable();
    RunUntilHop(5);
    Frame(0.02f);
    ASSERT_TRUE(movement->canMove);
    const float y = body->transform().position().y;
    movement->StopMovement();
    EXPECT_FALSE(movement->canMove);
    EXPECT_TRUE(agent->hasPath()) << "the agent keeps the destination it has";
    // A full cycle takes at most 3 + 0.5 s, so ten seconds would hold at least two more hops if
    // the routine were still alive.
    RunFor(10, 0.02f);
    EXPECT_FALSE(movement->canMove);
    EXPECT_FLOAT_EQ(body->transform().position().y, y);
}

TEST_F(SlimeMovementTest, PickUpSlimeAlsoSwitchesTheAgentOff) {
    Enable();
    movement->PickUpSlime();
    EXPECT_FALSE(agent->enabled());
    // Five seconds outlasts the longest rest of 3 s, so a surviving cycle would have reached its
    // first hop.
    RunFor(5, 0.02f);
    EXPECT_FALSE(movement->canMove);
}

TEST_F(SlimeMovementTest, SetMaterialColoursTheSuctionHandlersRenderer) {
    // The fixture's body has no renderer, so one is added and handed to the suction handler,
    // through which SetMaterial reaches it.
    auto* renderer = body->AddComponent<islet::MeshRenderer>();
    suction->rend = renderer;
    islet::Material red;
    movement->SetMaterial(&red);
    EXPECT_EQ(renderer->material.get(), &red);
}

class FarmSlimeTest : public islet::testing::SceneFixture {};

TEST_F(FarmSlimeTest, HopsInPlaceOnTheSameCycleWithItsOwnSizes) {
    SceneObject* slime = scene.CreateObject("FarmSlime");
    slime->SetActive(false);
    slime->transform().SetPosition({3, 0.7f, -2});
    auto* farm = slime->AddComponent<FarmSlimeHandler>();
    slime->SetActive(true);
    Vec3 s = slime->transform().localScale;
    EXPECT_GE(s.x, 0.3f);
    EXPECT_LE(s.x, 0.45f);
    EXPECT_EQ(s, Vec3(s.x));

    int hops = 0;
    bool hopping = false;
    double firstHop = -1;
    float lifted = 0;
    float y = slime->transform().position().y;
    while (scene.time.time < 12) {
        Frame(0.02f);
        // Counts the change from resting to hopping, not the frames spent in a hop. hopping holds
        // the state of the previous frame.
        if (farm->canMove && !hopping) {
            ++hops;
            if (firstHop < 0) firstHop = scene.time.time;
        }
        hopping = farm->canMove;
        // Adds up the height gained frame by frame, so the total is the net rise over the whole
        // run.
        lifted += slime->transform().position().y - y;
        y = slime->transform().position().y;
        EXPECT_FLOAT_EQ(slime->transform().position().x, 3);
        EXPECT_FLOAT_EQ(slime->transform().position().z, -2);
    }
    EXPECT_GE(firstHop, 2.0);
    // The slowest cycle starts hops at 3, 6.5 and 10 s, the fastest at 2, 4.25, 6.5, 8.75 and 11
    // s, hence three to five within 12 s.
    EXPECT_GE(hops, 3);
    EXPECT_LE(hops, 5);
    // Each hop lifts by at least 0.25, with 0.05 of slack for a last hop cut short: four hops must
    // give more than 0.95.
    EXPECT_GT(lifted, 0.25f * static_cast<float>(hops) - 0.05f);

    farm->StopMovement();
    float stoppedAt = slime->transform().position().y;
    RunFor(5, 0.02f);
    EXPECT_FALSE(farm->canMove);
    EXPECT_FLOAT_EQ(slime->transform().position().y, stoppedAt);
}

}  // namespace
}  // namespace game
