/*
 * Walks navigation agents over small meshes made of boxes and checks their positions, paths and
 * warnings as frames pass. AddFloor and AddWall only add shapes to the shared geometry, and Build
 * turns them into the mesh, so a change of shape means nothing to an agent until the next Build. A
 * typical test builds, spawns an agent, calls SetDestination and steps the scene with Frame,
 * RunFor or RunUntil. RunUntil calls its lambda after each frame, so some lambdas also record
 * something per frame, and those that return false on purpose use up the whole time. Time limits
 * and tolerances follow from the default speed of 3.5 units a second unless a test sets another.
 */
#include <gtest/gtest.h>

#include "tests/engine/nav/nav_fixture.h"

namespace islet::testing {
namespace {

class NavAgentTest : public NavFixture {
protected:
    // Puts a 20 by 20 floor with its top at height 0 into the geometry but does not build it. Each
    // test calls Build itself, so it can add walls first or spawn agents before there is a mesh.
    NavAgentTest() { AddFloor(-10, -10, 10, 10); }
};

// The floor ends at z = 10 and the wall at z = 5, so the only way from one side to the other is
// the gap between them, although start and goal both lie at z = -6.
TEST_F(NavAgentTest, WalksAroundAWallAndStopsWithinItsStoppingDistance) {
    AddWall(-0.5f, -10, 0.5f, 5);  // from the south edge to z = 5
    Build();
    NavAgent* agent = SpawnAgent("Walker", Vec3(-5, 0, -6));
    agent->stoppingDistance = 1.0f;
    const Vec3 goal(5, 0, -6);
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->hasPath());

    float northmost = -100;
    // Stays zero if the agent never gets faster than 1. The dot product at the end is then 0 and
    // the facing check fails, instead of passing on a walk that never happened.
    Vec3 lastHeading(0);
    bool crossedWall = false;
    bool arrived = RunUntil(
        [&] {
            const Vec3 p = agent->transform().position();
            northmost = std::max(northmost, p.z);
            // Tests the agent's centre against the wall's own footprint, x from -0.5 to 0.5 and z
            // below 5. Walking round the end crosses the same x range, but at z above 5.
            if (std::abs(p.x) < 0.5f && p.z < 5) crossedWall = true;
            // Slow frames are left out: while the agent brakes to a halt its velocity nears zero,
            // where normalizing gives no usable direction.
            if (glm::length(agent->velocity()) > 1) lastHeading = glm::normalize(Flat(agent->velocity()));
            // Both halves are needed. The agent can be within its stopping distance and still be
            // braking, and a low speed alone says nothing about where it stands.
            return agent->remainingDistance() <= agent->stoppingDistance && glm::length(agent->velocity()) < 0.01f;
        },
        20);
    ASSERT_TRUE(arrived) << "at " << agent->transform().position().x << ", " << agent->transform().position().z;
    EXPECT_FALSE(crossedWall);
    EXPECT_GT(northmost, 5.0f) << "went round the wall's end";
    const Vec3 stop = agent->transform().position();
    EXPECT_LE(FlatDistance(stop, goal), agent->stoppingDistance + 0.05f);
    EXPECT_NEAR(stop.y, 0, 0.15f) << "stands on the floor";
    EXPECT_TRUE(agent->hasPath()) << "arriving keeps the path";

    // It stays put once there.
    RunFor(1);
    EXPECT_LT(glm::distance(agent->transform().position(), stop), 0.05f);
    // Facing the way it last walked.
    EXPECT_GT(glm::dot(Flat(agent->transform().forward()), lastHeading), 0.9f);
}

TEST_F(NavAgentTest, StopFlagFreezesAndClearingItResumes) {
    Build();
    NavAgent* agent = SpawnAgent("Walker", Vec3(-8, 0, 0));
    ASSERT_TRUE(agent->SetDestination(Vec3(8, 0, 0)));
    RunFor(1);
    const float before = agent->remainingDistance();
    agent->isStopped = true;
    // The flag acts when a frame runs, so the resting place is read one frame later. From then on
    // the agent may not drift by more than a millimetre, so there is no long braking here as there
    // is after ResetPath.
    Frame();
    const Vec3 frozen = agent->transform().position();
    RunFor(1);
    EXPECT_LT(glm::distance(agent->transform().position(), frozen), 1e-3f);
    EXPECT_TRUE(agent->hasPath());
    // The slack is about one second of walking. It still tells a kept path from a lost one: at
    // most 3.5 of the 16 units are walked, so about 12.5 remain, while an agent without a path
    // reports 0.
    EXPECT_NEAR(agent->remainingDistance(), before, 3.6f) << "keeps its path";

    // A new destination while stopped leaves it stopped.
    ASSERT_TRUE(agent->SetDestination(Vec3(8, 0, 3)));
    RunFor(0.5);
    EXPECT_TRUE(agent->isStopped);
    EXPECT_LT(glm::distance(agent->transform().position(), frozen), 1e-3f);

    agent->isStopped = false;
    EXPECT_TRUE(RunUntil([&] { return FlatDistance(agent->transform().position(), Vec3(8, 0, 3)) < 0.1f; }, 10));
}

TEST_F(NavAgentTest, ClearingThePathStopsIt) {
    Build();
    NavAgent* agent = SpawnAgent("Walker", Vec3(-8, 0, 0));
    // The destination is set while the agent is stopped and the flag cleared afterwards, so the
    // walk below also shows that a path asked for during a stop is taken up later.
    agent->isStopped = true;
    ASSERT_TRUE(agent->SetDestination(Vec3(8, 0, 0)));
    agent->isStopped = false;
    RunFor(1);
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0);
    EXPECT_FALSE(agent->isStopped) << "clearing the path leaves the flag";
    RunFor(1);  // it brakes at its acceleration
    const Vec3 rest = agent->transform().position();
    // The furthest it can get is one second at full speed plus the braking distance v * v / (2 *
    // a), with 0.3 to spare. With an acceleration of 10, for example, that is -8 + 3.5 + 0.61 +
    // 0.3 = -3.59.
    EXPECT_LT(rest.x, -8 + 3.5f + 3.5f * 3.5f / (2 * agent->acceleration) + 0.3f);
    RunFor(1);
    EXPECT_LT(glm::distance(agent->transform().position(), rest), 1e-3f);
}

TEST_F(NavAgentTest, DestinationOffTheMeshSendsItToTheNearestPoint) {
    Build();
    NavAgent* agent = SpawnAgent("Walker", Vec3(-5, 0, 2));
    // The point lies 20 units past the floor's edge and 3 above it, yet the request succeeds. The
    // destination then reads back as the nearest point on the mesh, whose edge runs one agent
    // radius inside the floor's edge at x = 10.
    ASSERT_TRUE(agent->SetDestination(Vec3(30, 3, 2)));
    EXPECT_NEAR(agent->destination().x, 10 - agent->radius, 0.3f);
    EXPECT_NEAR(agent->destination().z, 2, 0.3f);
    // It keeps a little off the edge, as off any wall.
    ASSERT_TRUE(RunUntil([&] { return glm::length(agent->velocity()) < 0.01f; }, 10));
    EXPECT_LT(agent->remainingDistance(), agent->radius);
    EXPECT_LT(FlatDistance(agent->transform().position(), agent->destination()), agent->radius);
}

TEST_F(NavAgentTest, SwitchedOnOffTheMeshItWarnsOnlyWhenAskedToWalkFromThere) {
    Build();
    // Made off the mesh and put on it a frame later, as spawners do: no fault.
    NavAgent* placed = SpawnAgent("Placed", Vec3(40, 0, 0));
    Frame();
    placed->transform().SetPosition(Vec3(-5, 0, 0));
    ASSERT_TRUE(placed->SetDestination(Vec3(5, 0, 0)));
    EXPECT_TRUE(RunUntil([&] { return placed->transform().position().x > 4; }, 10));
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list. The list must be empty here for the count of one further down to belong to the
    // stranded agent alone.
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();

    // Asked to walk while still off the mesh: said once.
    NavAgent* stranded = SpawnAgent("Stranded", Vec3(40, 0, 0));
    EXPECT_FALSE(stranded->SetDestination(Vec3(5, 0, 0)));
    EXPECT_FALSE(stranded->SetDestination(Vec3(5, 0, 0)));
    // Neither the second request nor half a second of frames may add another warning.
    RunFor(0.5);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("/Stranded: the navigation agent is not on the walkable mesh"), std::string::npos)
        << Warnings()[0];
}

TEST_F(NavAgentTest, WalksOntoANewFloorOnceTheMeshIsRebuilt) {
    Build();
    NavAgent* agent = SpawnAgent("Walker", Vec3(0, 0, 0));
    ASSERT_TRUE(agent->SetDestination(Vec3(20, 0, 0)));
    // The position is part of the condition because the agent is also slow just after setting off.
    // Only a halt beyond x = 9 means it has reached the edge of the old floor.
    ASSERT_TRUE(
        RunUntil([&] { return glm::length(agent->velocity()) < 0.01f && agent->transform().position().x > 9; }, 10));
    EXPECT_LT(agent->transform().position().x, 10);

    AddFloor(10, -10, 30, 10);
    NavBuildResult r = Build();
    // The mesh is extended in place, not replaced by a new one.
    EXPECT_FALSE(r.newMesh);
    // SetDestination is not called again after the rebuild. The agent must have kept the point
    // first asked for, x = 20, and not just the edge point it was sent to.
    EXPECT_TRUE(RunUntil([&] { return FlatDistance(agent->transform().position(), Vec3(20, 0, 0)) < 0.1f; }, 10))
        << "its destination was asked for again on the grown mesh";
}

TEST_F(NavAgentTest, AgentsOnARebuiltTileKeepGoing) {
    AddFloor(10, -10, 30, 10);
    Build();
    NavAgent* agent = SpawnAgent("Walker", Vec3(-8, 0, 1));
    ASSERT_TRUE(agent->SetDestination(Vec3(28, 0, 1)));
    // At 3.5 units a second it covers at most 5.25 units, so it gets no further than x = -2.75.
    RunFor(1.5);  // well inside the tile (-10..0)
    ASSERT_LT(agent->transform().position().x, 0);
    ASSERT_GT(glm::length(agent->velocity()), 3);

    AddWall(-6, -8, -4, -6);  // a crate in the same tile, off its way
    NavBuildResult r = Build();
    ASSERT_GT(r.tilesBuilt, 0);
    // One frame only, so that a halt caused by the rebuild cannot be hidden by the agent picking
    // up speed again.
    Frame();
    EXPECT_GT(glm::length(agent->velocity()), 3) << "no stop on the rebuilt tile";
    EXPECT_TRUE(RunUntil([&] { return FlatDistance(agent->transform().position(), Vec3(28, 0, 1)) < 0.1f; }, 15));
}

TEST_F(NavAgentTest, CrossingAgentsDoNotPassThroughEachOther) {
    Build();
    NavAgent* east = SpawnAgent("East", Vec3(-6, 0, 0));
    // Set 0.1 to the side, so the two do not meet exactly head-on.
    NavAgent* west = SpawnAgent("West", Vec3(6, 0, 0.1f));
    ASSERT_TRUE(east->SetDestination(Vec3(6, 0, 0)));
    ASSERT_TRUE(west->SetDestination(Vec3(-6, 0, 0)));
    float closest = 100;
    // Always returns false, so all 8 seconds run and the closest approach is taken over every
    // frame. The 12 units take about 3.4 seconds, which leaves time for stepping aside and coming
    // back to the line.
    RunUntil(
        [&] {
            closest = std::min(closest, FlatDistance(east->transform().position(), west->transform().position()));
            return false;
        },
        8);
    // Touching agents are the sum of their radii apart; a tenth of that is allowed as overlap.
    EXPECT_GT(closest, (east->radius + west->radius) * 0.9f);
    EXPECT_LT(FlatDistance(east->transform().position(), Vec3(6, 0, 0)), 0.3f);
    EXPECT_LT(FlatDistance(west->transform().position(), Vec3(-6, 0, 0)), 0.3f);
}

TEST_F(NavAgentTest, AgentOffTheMeshStaysAndWarnsOnce) {
    Build();
    NavAgent* agent = SpawnAgent("Lost", Vec3(40, 0, 40));
    EXPECT_FALSE(agent->isOnNavMesh());
    // Ten refused requests spread over ten frames must still give a single warning.
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(agent->SetDestination(Vec3(0, 0, 0)));
        Frame();
    }
    // Compared exactly: an agent off the mesh must not be moved at all, not even pulled towards
    // the nearest floor.
    EXPECT_EQ(agent->transform().position(), Vec3(40, 0, 40));
    EXPECT_FALSE(agent->hasPath());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("/Lost"), std::string::npos);

    // Put back on the floor by someone else, it can walk again.
    agent->transform().SetPosition(Vec3(1, 0, 1));
    // No frame runs between the move and this request, so the request itself has to find the
    // agent's new place on the mesh.
    EXPECT_TRUE(agent->SetDestination(Vec3(5, 0, 1)));
    EXPECT_TRUE(RunUntil([&] { return FlatDistance(agent->transform().position(), Vec3(5, 0, 1)) < 0.1f; }, 5));
}

TEST_F(NavAgentTest, AgentsWaitingForTheMeshWarnOnlyWhenAsked) {
    NavAgent* agent = SpawnAgent("Early", Vec3(0, 0, 0));
    Frames(5);
    EXPECT_TRUE(Warnings().empty()) << "no mesh yet is no fault";
    Build();
    // No frame has run since Build, so Build itself must place the agents that were waiting for a
    // mesh.
    EXPECT_TRUE(agent->isOnNavMesh()) << "placed when the mesh is built";
    EXPECT_TRUE(agent->SetDestination(Vec3(3, 0, 0)));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(NavAgentTest, DisabledAgentDoesNotMove) {
    Build();
    NavAgent* agent = SpawnAgent("Walker", Vec3(-8, 0, 0));
    ASSERT_TRUE(agent->SetDestination(Vec3(8, 0, 0)));
    RunFor(0.5);
    agent->SetEnabled(false);
    const Vec3 at = agent->transform().position();
    RunFor(1);
    EXPECT_EQ(agent->transform().position(), at);
    // Disabling drops the path and the velocity at once and makes new requests fail. After
    // enabling, the agent is given a new destination before it is expected to walk.
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vec3(0));
    EXPECT_FALSE(agent->SetDestination(Vec3(0, 0, 5)));

    agent->SetEnabled(true);
    EXPECT_TRUE(agent->SetDestination(Vec3(0, 0, 5)));
    EXPECT_TRUE(RunUntil([&] { return FlatDistance(agent->transform().position(), Vec3(0, 0, 5)) < 0.1f; }, 10));
}

TEST_F(NavAgentTest, AskingAgainForTheSameDestinationKeepsTheWalk) {
    Build();
    NavAgent* agent = SpawnAgent("Slime", Vec3(-8, 0, 0));
    // As a slime does: the same point at every physics step.
    bool arrived = RunUntil(
        [&] {
            agent->SetDestination(Vec3(8, 0, 0));
            return FlatDistance(agent->transform().position(), Vec3(8, 0, 0)) < 0.1f;
        },
        16.0 / 3.5 + 2);
    EXPECT_TRUE(arrived);
}

// As an enemy chases the player: the point moves a little every frame, mostly within the polygon it was in,
// and faster than the chaser walks. The chaser's path must end where the point is, not where it was.
TEST_F(NavAgentTest, ChaserFollowsAMovingPointToWhereItStops) {
    Build();
    // Walks at 1.2 units a second while the point moves at 1.5 for frames of a sixtieth, so the
    // chaser falls behind and can only catch up after the point stops.
    NavAgent* chaser = SpawnAgent("Chaser", Vec3(-6, 0, -6), 1.2f);
    chaser->stoppingDistance = 1;
    Vec3 chased(-6, 0, 6);
    const Vec3 stop(8, 0, 6);
    float worstLag = 0;  // the path's length against the straight way to the point, while walking
    const bool caught = RunUntil(
        [&] {
            const Vec3 p = chaser->transform().position();
            // The frame just run walked toward the point as it was before this move.
            if (glm::length(chaser->velocity()) > 0.5f)
                worstLag = std::max(worstLag, std::abs(chaser->remainingDistance() - FlatDistance(p, chased)));
            // Moves 0.025 units a call, so the 14 units take about 560 calls. The min makes x land
            // exactly on stop.x, which the exact comparison chased == stop below relies on.
            chased.x = std::min(stop.x, chased.x + 1.5f / 60);
            chaser->SetDestination(chased);
            return chased == stop && FlatDistance(p, stop) <= chaser->stoppingDistance + 0.05f &&
                   glm::length(chaser->velocity()) < 0.05f;
        },
        30);
    EXPECT_TRUE(caught) << "at " << chaser->transform().position().x << ", " << chaser->transform().position().z;
    // On open floor the path is a straight line, so its length should match the flat distance to
    // the point. A path still ending at an older position of the point would show up as a growing
    // difference.
    EXPECT_LT(worstLag, 0.2f) << "the path ends where the point is";
    EXPECT_LT(FlatDistance(chaser->destination(), stop), 0.01f);
    EXPECT_LT(chaser->remainingDistance(), chaser->stoppingDistance + 0.05f);
}

TEST_F(NavAgentTest, MovedObjectWalksOnFromWhereItWasPut) {
    Build();
    NavAgent* agent = SpawnAgent("Walker", Vec3(-8, 0, -8));
    ASSERT_TRUE(agent->SetDestination(Vec3(8, 0, 8)));
    RunFor(0.5);
    agent->transform().SetPosition(Vec3(6, 0, -6));
    Frame();
    // The agent must carry on from where it was put, not be pulled back to its earlier place on
    // the path. The 0.2 leaves room for one frame of walking.
    EXPECT_LT(FlatDistance(agent->transform().position(), Vec3(6, 0, -6)), 0.2f);
    // The old destination still holds without a new request. From (6, -6) it is about 14.1 units
    // away, some 4 seconds of walking.
    EXPECT_TRUE(RunUntil([&] { return FlatDistance(agent->transform().position(), Vec3(8, 0, 8)) < 0.1f; }, 10));
}

TEST_F(NavAgentTest, DebugDataHoldsPolygonsAndPaths) {
    AddWall(-0.5f, -10, 0.5f, 5);
    Build();
    NavAgent* agent = SpawnAgent("Walker", Vec3(-5, 0, -6));
    // Has no destination, so it must not appear among the paths.
    SpawnAgent("Idle", Vec3(5, 0, 6));
    ASSERT_TRUE(agent->SetDestination(Vec3(5, 0, -6)));
    Frame();
    NavDebugData data = nav().DebugData();
    EXPECT_FALSE(data.polygons.empty());
    for (const NavDebugPolygon& p : data.polygons) EXPECT_GE(p.corners.size(), 3u);
    ASSERT_EQ(data.paths.size(), 1u) << "only agents with a path";
    const NavDebugPath& path = data.paths[0];
    EXPECT_EQ(path.agent, "/Walker");
    ASSERT_GE(path.corners.size(), 2u) << "turns round the wall's end";
    // The agent itself stands near z = -6, so the corner list starts with the next turn and not
    // with the agent's position.
    EXPECT_GT(path.corners[0].z, 5) << "first corner at the wall's end";
    EXPECT_LT(FlatDistance(path.corners.back(), Vec3(5, 0, -6)), 0.05f);
}

TEST_F(NavAgentTest, CrowdGrowsPastItsFirstSizeAndRadiusWithoutLosingWalks) {
    Build();
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 70; ++i) {  // more than the crowd first holds
        // Ten to a row, 1.8 apart: x runs from -9 to 7.2 and z from -8 to 2.8, which leaves the
        // strip round z = 6 free for the big agent.
        const Vec3 at(-9 + (i % 10) * 1.8f, 0, -8 + (i / 10) * 1.8f);
        agents.push_back(SpawnAgent("A" + std::to_string(i), at));
        agents.back()->radius = 0.3f;
        ASSERT_TRUE(agents.back()->SetDestination(at + Vec3(0.5f, 0, 0.5f))) << i;
    }
    RunFor(0.2);
    // Added while the others are still on their way, so the crowd has to adapt to the wider radius
    // in the middle of their walks.
    NavAgent* big = SpawnAgent("Big", Vec3(0, 0, 6));
    big->radius = 1.5f;  // wider than any agent so far
    ASSERT_TRUE(big->SetDestination(Vec3(6, 0, 6)));
    RunFor(6);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(agents[i]->isOnNavMesh());
        // Each began about 0.71 units from its goal, the length of the (0.5, 0.5) step.
        EXPECT_LT(agents[i]->remainingDistance(), 0.3f);
    }
    EXPECT_LT(FlatDistance(big->transform().position(), Vec3(6, 0, 6)), 0.3f);
}

TEST_F(NavAgentTest, AgentsOutliveTheMeshGoingAndComingBack) {
    Build();
    NavAgent* agent = SpawnAgent("Walker", Vec3(-8, 0, 0));
    ASSERT_TRUE(agent->SetDestination(Vec3(8, 0, 0)));
    RunFor(1);
    // A copy, so the same floor can be put back after the geometry is cleared.
    const NavGeometry floors = geometry;
    geometry.Clear();
    // Building from no shapes still counts as a success, as the fixture's Build checks, and leaves
    // the agent with no mesh to stand on.
    Build();
    EXPECT_FALSE(agent->isOnNavMesh());
    const Vec3 left = agent->transform().position();
    RunFor(1);
    EXPECT_EQ(agent->transform().position(), left);
    EXPECT_EQ(agent->velocity(), Vec3(0));

    geometry = floors;
    Build();
    EXPECT_TRUE(agent->isOnNavMesh());
    // Nobody asks for the destination again: the agent has to keep it while there is no mesh.
    EXPECT_TRUE(RunUntil([&] { return FlatDistance(agent->transform().position(), Vec3(8, 0, 0)) < 0.1f; }, 10))
        << "walks on to the destination it had";
}

TEST_F(NavAgentTest, TilesLinkWithARoundedCellSize) {
    settings.cellSize = 0.3f;  // 10 / 0.3 is not whole: rounded so tiles still join
    Build();
    NavAgent* agent = SpawnAgent("Walker", Vec3(-8, 0, -8));
    // The diagonal leads across the tile borders at x = 0 and z = 0, so it can only be finished if
    // the tiles are joined there.
    ASSERT_TRUE(agent->SetDestination(Vec3(8, 0, 8)));
    EXPECT_TRUE(RunUntil([&] { return FlatDistance(agent->transform().position(), Vec3(8, 0, 8)) < 0.1f; }, 10));
}

// Two packed squads of 60 march through each other: past 32 agents in sight the crowd drops
// neighbours whatever their distance, so a crowd that looks too far lets agents walk into each other.
TEST_F(NavAgentTest, SquadsMarchingThroughEachOtherKeepApart) {
    Build();
    std::vector<NavAgent*> agents;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 60; ++i) {
            // Each squad is 6 columns by 10 rows, 1 unit apart: one fills x from -8.5 to -3.5, the
            // other from 3.5 to 8.5. Moving 12 units along x brings each squad onto the ground
            // where the other began.
            const float x = (side == 0 ? -8.5f : 3.5f) + (i % 6) * 1.0f;
            const float z = -4.5f + (i / 6) * 1.0f;
            agents.push_back(SpawnAgent("A" + std::to_string(agents.size()), Vec3(x, 0, z)));
            agents.back()->radius = 0.4f;
            ASSERT_TRUE(agents.back()->SetDestination(Vec3(x + (side == 0 ? 12 : -12), 0, z)));
        }
    }
    // Counts pairs per frame, so two agents overlapping for 10 frames add 10. With a radius of 0.4
    // agents touch at 0.8 apart, and a pair counts only below 0.4.
    int deepOverlaps = 0;
    RunUntil(
        [&] {
            for (std::size_t i = 0; i < agents.size(); ++i)
                for (std::size_t j = i + 1; j < agents.size(); ++j)
                    if (FlatDistance(agents[i]->transform().position(), agents[j]->transform().position()) < 0.4f)
                        ++deepOverlaps;
            return false;
        },
        12);
    EXPECT_EQ(deepOverlaps, 0) << "agents closer than one radius, summed over every frame";
    int arrived = 0;
    // The comparison adds 1 for each agent less than 0.5 from its goal. Not all need to arrive, as
    // the goals are packed as tightly as the starts.
    for (NavAgent* agent : agents) arrived += agent->remainingDistance() < 0.5f;
    EXPECT_GE(arrived, 100) << "of 120";
}

}  // namespace
}  // namespace islet::testing
