/*
 * Checks how a navigation mesh is made from the box colliders in a scene and how agents walk on
 * it. Tests place floors and obstacles around one builder, call Rebuild, then query the mesh or
 * let an agent travel. Rebuild files a request: the build runs when something first reads the
 * mesh, the builder's last result or an agent's state, or else by the end of the frame. The later
 * tests hold this contract by counting builds, so the order of requests, reads and frames matters
 * in them.
 */
#include "engine/nav/walkable_surface_builder.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/data/registry.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "tests/engine/nav/nav_fixture.h"

namespace islet::testing {
namespace {

// Runs a callback at one stage of the frame: what a floor switched on by a routine or a late-frame
// hook does when it asks for a rebuild.
class StageHook : public Component {
    ISLET_COMPONENT(StageHook)
public:
    // Either hook may stay unset: the overrides check before calling, because invoking an empty
    // std::function throws.
    std::function<void()> onFrame, onLateFrame;
    void OnFrame() override {
        if (onFrame) onFrame();
    }
    void OnLateFrame() override {
        if (onLateFrame) onLateFrame();
    }
};
ISLET_REGISTER(StageHook) {}

class WalkableSurfaceBuilderTest : public NavFixture {
protected:
    // Belongs to the scene, so a test that clears the scene must create another builder and store
    // it here.
    WalkableSurfaceBuilder* builder = nullptr;
    int walkable = 0;

    WalkableSurfaceBuilderTest() {
        scene.SetLayers({"Default", "Walkable"});
        walkable = scene.LayerIndex("Walkable");
        builder = scene.CreateObject("Nav")->AddComponent<WalkableSurfaceBuilder>();
        // The area is centred on the builder object, so it reaches from -30 to 30 along x and z. A
        // test with floors farther out has to enlarge or move it.
        builder->size = Vec3(60, 20, 60);
    }

    // A box collider of the given size whose top is at height top.
    SceneObject* Block(const std::string& name, float x0, float z0, float x1, float z1, float bottom, float top,
                       bool onWalkable) {
        SceneObject* o = scene.CreateObject(name);
        // The extents become a centre here and a size below: x from -0.5 to 0.5 gives centre 0 and
        // width 1.
        o->transform().SetPosition(Vec3((x0 + x1) / 2, (bottom + top) / 2, (z0 + z1) / 2));
        o->layer = onWalkable ? walkable : 0;
        o->AddComponent<BoxCollider>()->size = Vec3(x1 - x0, top - bottom, z1 - z0);
        return o;
    }
    // One unit thick with its top at height 0, so test points with y = 0 lie on its surface.
    SceneObject* Floor(const std::string& name, float x0, float z0, float x1, float z1) {
        return Block(name, x0, z0, x1, z1, -1, 0, true);
    }
    // Where the mesh is nearest to the point, horizontally; a large number when there is no mesh.
    float MeshDistance(const Vec3& point) {
        Vec3 nearest;
        // Reading the mesh also runs a pending build, so no frame is needed between Rebuild and
        // this call. The large result makes closeness checks fail when there is no mesh.
        if (!nav().mesh().NearestPointAnywhere(point, &nearest)) return 1e9f;
        return FlatDistance(nearest, point);
    }
};

TEST_F(WalkableSurfaceBuilderTest, FloorsOnTheWalkableLayerAndStaticObstacles) {
    Floor("Floor", -10, -10, 10, 10);
    Block("Wall", -0.5f, -10, 0.5f, 5, 0, 2, false);
    builder->Rebuild();
    ASSERT_TRUE(builder->lastBuild().ok) << builder->lastBuild().error;
    EXPECT_LT(MeshDistance(Vec3(5, 0, 5)), 0.01f);
    // The wall reaches 0.5 to either side of x = 0, so the nearest mesh is at least that far away;
    // 0.4 leaves some tolerance.
    EXPECT_GT(MeshDistance(Vec3(0, 0, 0)), 0.4f) << "the wall cuts the floor";

    // Start and goal face each other across the wall, which covers z from -10 to 5. The way round
    // is the gap between z = 5 and z = 10.
    NavAgent* agent = SpawnAgent("Walker", Vec3(-5, 0, -6));
    agent->stoppingDistance = 0.5f;
    ASSERT_TRUE(agent->SetDestination(Vec3(5, 0, -6)));
    bool crossedWall = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            const Vec3 p = agent->transform().position();
            if (std::abs(p.x) < 0.5f && p.z < 5) crossedWall = true;
            // The agent is also at rest before it sets off, so low speed counts as arrival only
            // together with a short remaining distance.
            return glm::length(agent->velocity()) < 0.01f && agent->remainingDistance() <= 0.5f;
        },
        20));
    EXPECT_FALSE(crossedWall);
    EXPECT_LE(FlatDistance(agent->transform().position(), Vec3(5, 0, -6)), 0.55f);
}

TEST_F(WalkableSurfaceBuilderTest, LeavesOutWhatIsNotFloorOrStaticObstacle) {
    Floor("Floor", -10, -10, 10, 10);
    struct Case {
        const char* what;
        Vec3 at;
        // A plain function pointer, so these lambdas cannot capture. It runs after Block has added
        // the collider, which lets a case change or disable it.
        void (*make)(SceneObject&);
        bool cutsFloor;
    } cases[] = {
        {"static box", Vec3(-6, 1, -6), [](SceneObject&) {}, true},
        {"trigger volume", Vec3(-2, 1, -6), [](SceneObject& o) { o.GetComponent<BoxCollider>()->isTrigger = true; },
         false},
        {"disabled collider", Vec3(2, 1, -6), [](SceneObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(false); },
         false},
        {"switched-off object", Vec3(6, 1, -6), [](SceneObject& o) { o.SetActive(false); }, false},
        {"box on a body", Vec3(-6, 1, 6), [](SceneObject& o) { o.AddComponent<PhysicsBody>()->isKinematic = true; },
         false},
        {"box carried by an agent", Vec3(-2, 1, 6), [](SceneObject& o) { o.AddComponent<NavAgent>(); }, false},
    };
    // The boxes are 2 wide and their centres at least 4 apart, so the hole cut by one leaves the
    // centres of the others clear.
    for (const Case& c : cases) {
        SceneObject* o = Block(c.what, c.at.x - 1, c.at.z - 1, c.at.x + 1, c.at.z + 1, 0, 2, false);
        c.make(*o);
    }
    // Kept out of the table because Block would give it a box collider, and this object must have
    // just the mover.
    SceneObject* mover = scene.CreateObject("Mover");
    mover->transform().SetPosition(Vec3(2, 1, 6));
    mover->AddComponent<CharacterMover>();
    builder->Rebuild();
    ASSERT_TRUE(builder->lastBuild().ok);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A box reaches 1 from its centre, so asking for more than 1.2 also demands a margin
        // between the mesh and its sides.
        if (c.cutsFloor)
            EXPECT_GT(MeshDistance(Vec3(c.at.x, 0, c.at.z)), 1.2f);
        else
            EXPECT_LT(MeshDistance(Vec3(c.at.x, 0, c.at.z)), 0.01f);
    }
    EXPECT_LT(MeshDistance(Vec3(2, 0, 6)), 0.01f) << "character mover";
}

TEST_F(WalkableSurfaceBuilderTest, OnlyTheWalkableLayerIsFloorAndOnlyInsideTheArea) {
    Floor("Floor", -10, -10, 10, 10);
    Block("Deck", 12, -3, 18, 3, -1, 0, false);  // solid, but not on the walkable layer
    Floor("FarFloor", 40, -5, 50, 5);            // outside the area
    builder->Rebuild();
    // The floor ends at x = 10, about 5 from this point. If the deck counted as floor, the
    // distance would be near 0.
    EXPECT_GT(MeshDistance(Vec3(15, 0, 0)), 4);
    EXPECT_GT(MeshDistance(Vec3(45, 0, 0)), 30);
}

TEST_F(WalkableSurfaceBuilderTest, AgentWalksOntoANewlyOwnedTile) {
    Floor("Tile_0", -10, -10, 10, 10);
    SceneObject* next = Floor("Tile_1", 10, -10, 30, 10);
    next->SetActive(false);
    builder->Rebuild();
    NavAgent* agent = SpawnAgent("Slime", Vec3(0, 0, 0));
    // The goal lies beyond the current mesh, yet the call must succeed: the agent goes as far as
    // it can and waits.
    ASSERT_TRUE(agent->SetDestination(Vec3(20, 0, 0)));
    RunFor(4);
    EXPECT_LT(agent->transform().position().x, 10) << "held at the edge";

    next->SetActive(true);
    // Calls Rebuild by its name, so the test also covers that way in.
    ASSERT_TRUE(InvokeOperation(*builder, "Rebuild", OpArg{}));
    EXPECT_FALSE(builder->lastBuild().newMesh);
    EXPECT_GT(builder->lastBuild().tilesKept, 0) << "tiles away from the new floor stay";
    // No destination is set again: the update of the existing mesh must be enough for the agent to
    // carry on.
    EXPECT_TRUE(RunUntil([&] { return FlatDistance(agent->transform().position(), Vec3(20, 0, 0)) < 0.1f; }, 10));
}

TEST_F(WalkableSurfaceBuilderTest, AreaFollowsTheBuilderObjectAndMissingLayerIsReported) {
    Floor("Floor", 100, -10, 120, 10);
    // The area now spans x from 90 to 130, around a floor that an area at the origin would miss.
    builder->transform().SetPosition(Vec3(110, 0, 0));
    builder->size = Vec3(40, 20, 40);
    builder->Rebuild();
    EXPECT_LT(MeshDistance(Vec3(110, 0, 0)), 0.01f);

    builder->walkableLayer = "Ground";
    builder->Rebuild();
    builder->Rebuild();
    // The mesh built above must be gone as well. Reading it first also settles any pending build
    // before the warnings are counted.
    EXPECT_FALSE(nav().mesh().hasPolygons());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("\"Ground\""), std::string::npos);
}

TEST_F(WalkableSurfaceBuilderTest, BadSettingsAreLoggedAndBuildNothing) {
    Floor("Floor", -10, -10, 10, 10);
    builder->tileSize = 0;
    builder->Rebuild();
    EXPECT_FALSE(builder->lastBuild().ok);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("tile size"), std::string::npos);
    EXPECT_FALSE(nav().mesh().hasPolygons());
}

TEST_F(WalkableSurfaceBuilderTest, FloorsRestoredInOneFrameBuildTheMeshOnce) {
    // Reaches 60 from the centre, enough for the last tile, which ends at x = 50.
    builder->size = Vec3(120, 20, 120);
    Floor("Start", -10, -10, 10, 10);
    builder->Rebuild();
    std::vector<SceneObject*> tiles;
    for (int i = 0; i < 4; ++i) {
        tiles.push_back(Floor("Tile_" + std::to_string(i), 10 + 10 * i, -10, 20 + 10 * i, 10));
        tiles.back()->SetActive(false);
    }
    NavAgent* agent = SpawnAgent("Slime", Vec3(0, 0, 0));
    // Settles the first request, so the count taken next is a steady base.
    Frame();
    const std::uint64_t builds = nav().buildCount();

    // Each tile comes back and asks for its own rebuild, as the spawners on restored floors do.
    scene.CreateObject("Restore")->AddComponent<StageHook>()->onFrame = [&] {
        for (SceneObject* tile : tiles) {
            // The hook stays installed for later frames. Without this check it would ask for a
            // build in each of them and break the final count.
            if (tile->activeSelf()) continue;
            tile->SetActive(true);
            // Nothing in this loop may read the mesh or an agent, since a read would run the build
            // early and split the four requests.
            builder->Rebuild();
        }
    };
    Frame();
    EXPECT_EQ(nav().buildCount(), builds + 1) << "four requests, one build";
    EXPECT_LT(MeshDistance(Vec3(45, 0, 0)), 0.01f) << "the one build holds every floor";
    ASSERT_TRUE(agent->SetDestination(Vec3(45, 0, 0)));
    EXPECT_TRUE(RunUntil([&] { return FlatDistance(agent->transform().position(), Vec3(45, 0, 0)) < 0.1f; }, 20));
    EXPECT_EQ(nav().buildCount(), builds + 1);
}

TEST_F(WalkableSurfaceBuilderTest, WhatReadsTheMeshOrAnAgentSeesTheBuildItAskedFor) {
    struct Case {
        const char* what;
        std::function<bool(NavAgent&)> reads;  // true when it saw the new floor
    } cases[] = {
        {"the builder's last build", [this](NavAgent&) { return builder->lastBuild().tilesBuilt > 0; }},
        {"the mesh", [this](NavAgent&) { return MeshDistance(Vec3(20, 0, 0)) < 0.01f; }},
        {"an agent's place on it", [](NavAgent& a) { return a.isOnNavMesh(); }},
        {"a destination", [](NavAgent& a) { return a.SetDestination(Vec3(25, 0, 0)) && a.hasPath(); }},
    };
    // Each way of reading gets a fresh scene, because the first read runs the build and would
    // leave nothing for the next to prove.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Clear();
        builder = scene.CreateObject("Nav")->AddComponent<WalkableSurfaceBuilder>();
        builder->size = Vec3(60, 20, 60);
        SceneObject* floor = Floor("Floor", 10, -10, 30, 10);
        floor->SetActive(false);
        builder->Rebuild();
        NavAgent* agent = SpawnAgent("Waiting", Vec3(20, 0, 0));
        Frame();
        // The build made while the floor was off must leave the agent without a place, or the
        // reads below would prove nothing.
        ASSERT_FALSE(agent->isOnNavMesh());

        const std::uint64_t builds = nav().buildCount();
        floor->SetActive(true);
        builder->Rebuild();
        // Reading the counter does not run the pending build, so it can be checked on both sides
        // of the read.
        EXPECT_EQ(nav().buildCount(), builds) << "nothing is built before it is needed";
        EXPECT_TRUE(c.reads(*agent));
        EXPECT_EQ(nav().buildCount(), builds + 1);
    }
}

TEST_F(WalkableSurfaceBuilderTest, ARebuildAskedForLateInTheFrameIsDoneByItsEnd) {
    Floor("Floor", -10, -10, 10, 10);
    StageHook* late = scene.CreateObject("Late")->AddComponent<StageHook>();
    late->onLateFrame = [&] {
        builder->Rebuild();
        late->onLateFrame = nullptr;
    };
    NavAgent* agent = SpawnAgent("Waiting", Vec3(0, 0, 0));
    const std::uint64_t builds = nav().buildCount();
    Frame();
    // The count and the pending flag come before the agent, whose isOnNavMesh would itself run a
    // build that was still waiting.
    EXPECT_EQ(nav().buildCount(), builds + 1);
    EXPECT_FALSE(nav().buildRequested());
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(WalkableSurfaceBuilderTest, ABuilderRemovedBeforeItsBuildBuildsNothing) {
    Floor("Floor", -10, -10, 10, 10);
    builder->Rebuild();
    // Removes the builder while its request is pending. The pointer must not be used after this,
    // and the frame must drop the request without an error.
    scene.RemoveNow(builder->object());
    Frame();
    EXPECT_FALSE(nav().mesh().hasPolygons());
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace islet::testing
