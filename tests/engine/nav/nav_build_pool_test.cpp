#include "engine/nav/nav_build_pool.h"

#include <gtest/gtest.h>
// The engine keeps Recast private; the tiles' bytes are read through its own folder.
#include <recastnavigation/DetourNavMesh.h>

#include <map>
#include <utility>

#include "engine/nav/nav_mesh.h"

namespace islet::testing {
namespace {

constexpr int kTilesX = 6;
constexpr int kTilesZ = 4;

NavBuildSettings IslandSettings(int threads) {
    NavBuildSettings s;
    s.buildThreads = threads;
    s.areaCenter = Vec3(0, 0, 0);
    s.areaSize = Vec3(kTilesX * 10, 20, kTilesZ * 10);
    return s;
}

// A map tile as the island has them: a floor and two crates, one of them turned.
void AddMapTile(NavGeometry& g, int tx, int tz) {
    const float x = -kTilesX * 5 + tx * 10 + 5, z = -kTilesZ * 5 + tz * 10 + 5;
    g.AddBox(Mat4(1), Vec3(x, -0.5f, z), Vec3(10, 1, 10), NavSurface::Walkable);
    g.AddBox(Mat4(1), Vec3(x - 2, 0.75f, z + 1), Vec3(1.5f, 1.5f, 1.5f), NavSurface::Obstacle);
    const Mat4 turned = glm::translate(Mat4(1), Vec3(x + 2.5f, 1, z - 2)) * glm::mat4_cast(EulerToQuat(Vec3(0, 25, 0)));
    g.AddBox(turned, Vec3(0), Vec3(1, 2, 3), NavSurface::Obstacle);
}

NavGeometry Island(int skipX = -1, int skipZ = -1) {
    NavGeometry g;
    for (int tz = 0; tz < kTilesZ; ++tz)
        for (int tx = 0; tx < kTilesX; ++tx)
            if (tx != skipX || tz != skipZ) AddMapTile(g, tx, tz);
    return g;
}

// Every tile's packed data (polygons, detail mesh, links), by tile position.
std::map<std::pair<int, int>, std::vector<unsigned char>> TileBytes(const NavMesh& mesh) {
    std::map<std::pair<int, int>, std::vector<unsigned char>> tiles;
    const dtNavMesh& detour = *mesh.detourMesh();
    for (int i = 0; i < detour.getMaxTiles(); ++i) {
        const dtMeshTile* tile = detour.getTile(i);
        if (!tile || !tile->header) continue;
        tiles[{tile->header->x, tile->header->y}].assign(tile->data, tile->data + tile->dataSize);
    }
    return tiles;
}

TEST(NavBuildPoolTest, EveryThreadCountBuildsTheSameMesh) {
    // The island with a map tile missing on its edge, then with it added, as when the player buys one.
    const NavGeometry before = Island(kTilesX - 1, 2);
    const NavGeometry after = Island();
    NavMesh alone;
    ASSERT_TRUE(alone.Build(IslandSettings(1), before).ok);
    const auto expectedBefore = TileBytes(alone);
    const NavBuildResult grown = alone.Build(IslandSettings(1), after);
    ASSERT_TRUE(grown.ok);
    ASSERT_EQ(grown.tilesBuilt, 6) << "the added tile and the five round it";
    const auto expectedAfter = TileBytes(alone);
    EXPECT_EQ(alone.buildWorkers(), 0) << "one thread: the caller's";
    ASSERT_EQ(expectedAfter.size(), static_cast<std::size_t>(kTilesX * kTilesZ));

    for (const int threads : {2, 3, 8, 0}) {
        SCOPED_TRACE(::testing::Message() << threads << " threads");
        NavMesh mesh;
        ASSERT_TRUE(mesh.Build(IslandSettings(threads), before).ok);
        EXPECT_EQ(TileBytes(mesh), expectedBefore);
        EXPECT_EQ(mesh.buildWorkers(), NavBuildPool::ThreadsFor(threads) - 1);
        const NavBuildResult r = mesh.Build(IslandSettings(threads), after);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.tilesBuilt, grown.tilesBuilt);
        EXPECT_EQ(TileBytes(mesh), expectedAfter);
        EXPECT_EQ(mesh.polygonCount(), alone.polygonCount());
    }
}

TEST(NavBuildPoolTest, SleepingWorkersServeBuildAfterBuild) {
    // The same workers take builds of every size, the thread setting changing in between; a tile
    // that comes and goes leaves the mesh as a build from scratch makes it.
    const NavGeometry whole = Island();
    NavMesh fresh;
    ASSERT_TRUE(fresh.Build(IslandSettings(1), whole).ok);
    const int polygons = fresh.polygonCount();

    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(IslandSettings(4), whole).ok);
    const int workers = mesh.buildWorkers();
    EXPECT_EQ(workers, 3);
    const int threadSettings[] = {4, 2, 0, 1, 8};
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        const int threads = threadSettings[round % 5];
        const NavGeometry gap = Island(round % kTilesX, round % kTilesZ);
        const NavBuildResult without = mesh.Build(IslandSettings(threads), gap);
        ASSERT_TRUE(without.ok) << without.error;
        EXPECT_GT(without.tilesBuilt, 0);
        const NavBuildResult back = mesh.Build(IslandSettings(threads), whole);
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_EQ(back.tilesBuilt, without.tilesBuilt);
        EXPECT_EQ(mesh.polygonCount(), polygons);
        EXPECT_EQ(mesh.Build(IslandSettings(threads), whole).tilesBuilt, 0) << "nothing changed, nothing to build";
    }
    EXPECT_GE(mesh.buildWorkers(), workers) << "workers stay between builds";
}

}  // namespace
}  // namespace islet::testing
