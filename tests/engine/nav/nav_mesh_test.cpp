/*
 * Builds meshes directly from shapes, without a scene or agents, and checks which tiles are built,
 * kept or dropped and where the walkable surface ends. Most tests fill a NavGeometry, pass it to
 * NavMesh::Build with the settings from IslandSettings, then read the counts in the result or
 * probe the surface with NearestPoint. Building the same NavMesh again compares the new input with
 * the last, so the tests of rebuilding depend on the order of their Build calls. The last test
 * looks only at the bounds of the shapes and builds no mesh.
 */
#include "engine/nav/nav_mesh.h"

#include <gtest/gtest.h>

namespace islet::testing {
namespace {

// The area is centred on the origin, so it spans x from -20 to 20 and z from -15 to 15.
// AddTileFloor has these corners written into it and must change along with them.
NavBuildSettings IslandSettings() {
    NavBuildSettings s;
    s.areaCenter = Vec3(0, 0, 0);
    s.areaSize = Vec3(40, 20, 30);  // 4 x 3 tiles of 10
    return s;
}

// Covers exactly one tile of the grid with floor, its top at height 0. Tile (0, 0) has its centre
// at x = -15, z = -10, and tile (1, 2) at x = -5, z = 10.
void AddTileFloor(NavGeometry& g, int tx, int tz) {
    g.AddBox(Mat4(1), Vec3(-20 + tx * 10 + 5, -0.5f, -15 + tz * 10 + 5), Vec3(10, 1, 10), NavSurface::Walkable);
}

TEST(NavMeshTest, BuildsOnlyTilesWithWalkableInput) {
    NavGeometry g;
    for (int tz = 0; tz < 3; ++tz)
        for (int tx = 0; tx < 2; ++tx) AddTileFloor(g, tx, tz);
    NavMesh mesh;
    NavBuildResult r = mesh.Build(IslandSettings(), g);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.newMesh);
    // The floors' border reaches the third column too, which then builds a tile without polygons.
    EXPECT_EQ(r.tilesBuilt, 9);
    // Only tiles with polygons count here: 2 columns by 3 rows. The other 3 of the 9 were built
    // but came out empty.
    EXPECT_EQ(mesh.tileCount(), 6);
    EXPECT_TRUE(mesh.hasPolygons());

    Vec3 nearest;
    EXPECT_TRUE(mesh.NearestPoint(Vec3(-12, 0.5f, 3), Vec3(1, 2, 1), &nearest));
    EXPECT_NEAR(nearest.y, 0, 0.2f);
    // The search reaches 1 unit sideways, while the floor ends at x = 0, 15 units away.
    // NearestPointAnywhere below has no such limit and finds that edge.
    EXPECT_FALSE(mesh.NearestPoint(Vec3(15, 0, 0), Vec3(1, 2, 1), &nearest)) << "no floor there";
    EXPECT_TRUE(mesh.NearestPointAnywhere(Vec3(15, 0, 0), &nearest));
    EXPECT_NEAR(nearest.x, 0 - 0.5f, 0.3f) << "the floor's east edge, one agent radius in";
}

// A tile whose own square holds no floor, only its border, ends without polygons; floor a little
// way inside it still makes its tile.
TEST(NavMeshTest, FloorJustInsideATileMakesItsTileAndFloorAtItsEdgeDoesNot) {
    struct Case {
        // The mesh ends one agent radius, about 0.5, inside the floor's edge. A reach of 0.05 is
        // therefore lost entirely, while 1.5 leaves a strip about 1 unit wide.
        float reach;  // how far the floor of tile (0, 0) reaches into tile (1, 0), units
        int tiles;
    };
    for (const Case c : {Case{0, 1}, Case{0.05f, 1}, Case{1.5f, 2}, Case{3, 2}}) {
        SCOPED_TRACE(c.reach);
        NavGeometry g;
        const float width = 10 + c.reach;
        g.AddBox(Mat4(1), Vec3(-20 + width / 2, -0.5f, -15 + 5), Vec3(width, 1, 10), NavSurface::Walkable);
        NavMesh mesh;
        const NavBuildResult r = mesh.Build(IslandSettings(), g);
        ASSERT_TRUE(r.ok) << r.error;
        // The floor fills tile (0, 0) up to its edges, so its border touches (1, 0), (0, 1) and
        // (1, 1) as well. Even a reach of 3 stays well short of column 2, so the count is the same
        // in each case.
        EXPECT_EQ(r.tilesBuilt, 4) << "the floor's tile and those its border reaches";
        EXPECT_EQ(mesh.tileCount(), c.tiles);
    }
}

TEST(NavMeshTest, RebuildTouchesOnlyTilesWhoseInputChanged) {
    NavGeometry g;
    for (int tz = 0; tz < 3; ++tz)
        for (int tx = 0; tx < 2; ++tx) AddTileFloor(g, tx, tz);
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(IslandSettings(), g).ok);

    NavBuildResult same = mesh.Build(IslandSettings(), g);
    // With unchanged input no tile is built, and the version read below must then stay the same
    // through the reordered build too.
    EXPECT_EQ(same.tilesBuilt, 0);
    EXPECT_FALSE(same.newMesh);
    const std::uint64_t version = mesh.version();

    // Shapes found in another order make the same input.
    NavGeometry reordered;
    for (int tz = 2; tz >= 0; --tz)
        for (int tx = 1; tx >= 0; --tx) AddTileFloor(reordered, tx, tz);
    EXPECT_EQ(mesh.Build(IslandSettings(), reordered).tilesBuilt, 0);
    EXPECT_EQ(mesh.version(), version);

    // One new floor in the middle row of column 2: it, and the neighbours its border reaches.
    AddTileFloor(g, 2, 1);
    NavBuildResult grown = mesh.Build(IslandSettings(), g);
    ASSERT_TRUE(grown.ok);
    EXPECT_FALSE(grown.newMesh);
    EXPECT_EQ(grown.tilesBuilt, 9) << "columns 1 to 3 of the three rows";
    // The grid has 4 x 3 = 12 tiles and 9 were rebuilt. Column 0 is out of reach of the new
    // floor's border, so its input is unchanged.
    EXPECT_EQ(grown.tilesKept, 3) << "column 0 stays";
    EXPECT_GT(mesh.version(), version);
    Vec3 nearest;
    // The point lies in tile (2, 1), which spans x from 0 to 10 and z from -5 to 5 and had no
    // floor before.
    EXPECT_TRUE(mesh.NearestPoint(Vec3(5, 0, -1), Vec3(1, 2, 1), &nearest));
}

TEST(NavMeshTest, RemovedFloorDropsItsTile) {
    NavGeometry g;
    AddTileFloor(g, 0, 0);
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(IslandSettings(), g).ok);
    EXPECT_TRUE(mesh.hasPolygons());
    NavBuildResult r = mesh.Build(IslandSettings(), NavGeometry());
    // All four tiles the corner floor reached are removed, including the three that never had
    // polygons.
    EXPECT_EQ(r.tilesRemoved, 4);
    EXPECT_FALSE(mesh.hasPolygons());
    EXPECT_EQ(mesh.tileCount(), 0);
}

TEST(NavMeshTest, CellSizeIsRoundedToDivideTheTile) {
    NavBuildSettings s = IslandSettings();
    s.cellSize = 0.3f;
    NavGeometry g;
    AddTileFloor(g, 0, 0);
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(s, g).ok);
    // The tile size must be a whole number of cells. 10 / 0.3 is 33.3, so the cell size has to
    // shift slightly, for example to 10 / 33 = 0.303 or 10 / 34 = 0.294.
    const float cells = s.tileSize / mesh.cellSize();
    EXPECT_NEAR(cells, std::round(cells), 1e-4f);
}

TEST(NavMeshTest, RefusesSettingsItCannotBuild) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*change)(NavBuildSettings&);
    } cases[] = {
        {"tile size 0", [](NavBuildSettings& s) { s.tileSize = 0; }},
        {"negative cell size", [](NavBuildSettings& s) { s.cellSize = -1; }},
        {"flat area", [](NavBuildSettings& s) { s.areaSize.y = 0; }},
        {"too many tiles", [](NavBuildSettings& s) { s.areaSize = Vec3(2000, 10, 2000); }},
        {"too many cells a tile", [](NavBuildSettings& s) { s.cellSize = 0.001f; }},
    };
    NavGeometry g;
    // There is a proper floor in every case, so a refusal can only come from the settings. The
    // large area would need 200 x 200 = 40000 tiles, and the tiny cell 10000 cells along one tile
    // side.
    AddTileFloor(g, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavBuildSettings s = IslandSettings();
        c.change(s);
        NavMesh mesh;
        NavBuildResult r = mesh.Build(s, g);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        // A refused build must give a reason and leave no polygons behind.
        EXPECT_FALSE(mesh.hasPolygons());
    }
}

TEST(NavMeshTest, ObstaclesOfEveryShapeCutTheFloor) {
    // Lifts the shapes by 1, so that the boxes and the sphere, all 2 high, rest on the floor.
    const Mat4 at = glm::translate(Mat4(1), Vec3(0, 1, 0));
    struct Case {
        const char* what;
        void (*add)(NavGeometry&, const Mat4&);
    } cases[] = {
        {"upright box",
         [](NavGeometry& g, const Mat4& m) { g.AddBox(m, Vec3(0), Vec3(2, 2, 2), NavSurface::Obstacle); }},
        {"box turned about the vertical",
         [](NavGeometry& g, const Mat4& m) {
             g.AddBox(m * glm::mat4_cast(EulerToQuat(Vec3(0, 30, 0))), Vec3(0), Vec3(2, 2, 2), NavSurface::Obstacle);
         }},
        {"tilted box",
         [](NavGeometry& g, const Mat4& m) {
             g.AddBox(m * glm::mat4_cast(EulerToQuat(Vec3(10, 0, 0))), Vec3(0), Vec3(2, 2, 2), NavSurface::Obstacle);
         }},
        {"sphere", [](NavGeometry& g, const Mat4& m) { g.AddSphere(m, Vec3(0), 1, NavSurface::Obstacle); }},
        {"capsule", [](NavGeometry& g, const Mat4& m) { g.AddCapsule(m, Vec3(0), 1, 3, 1, NavSurface::Obstacle); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavGeometry g;
        g.AddBox(Mat4(1), Vec3(0, -0.5f, 0), Vec3(20, 1, 20), NavSurface::Walkable);
        c.add(g, at);
        NavMesh mesh;
        ASSERT_TRUE(mesh.Build(IslandSettings(), g).ok);
        Vec3 nearest;
        ASSERT_TRUE(mesh.NearestPoint(Vec3(0, 0, 0), Vec3(3, 1, 3), &nearest));
        // The obstacles reach about 1 unit from the centre and the agent radius adds about 0.5.
        // Asking for 1.3 leaves 0.2 for the rounding to cells.
        EXPECT_GT(glm::length(Vec2(nearest.x, nearest.z)), 1.3f) << "an agent radius off the obstacle";
        // The floor further out must remain. Even the turned box reaches only 1.41 at its corners,
        // or 1.91 with the radius, and the search starts at x = 2.3.
        EXPECT_TRUE(mesh.NearestPoint(Vec3(2.5f, 0, 0), Vec3(0.2f, 1, 0.2f), &nearest));
    }
}

TEST(NavMeshTest, WalkableBoxesAreFloorOnTopAndObstaclesAreNot) {
    NavGeometry g;
    g.AddBox(Mat4(1), Vec3(0, -0.5f, 0), Vec3(20, 1, 20), NavSurface::Walkable);
    g.AddBox(Mat4(1), Vec3(-5, 0.15f, 0), Vec3(4, 0.3f, 4), NavSurface::Walkable);  // a low step
    // A crate: below the climb height it would be a step whatever it is.
    g.AddBox(Mat4(1), Vec3(5, 0.3f, 0), Vec3(4, 0.6f, 4), NavSurface::Obstacle);
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(IslandSettings(), g).ok);
    Vec3 nearest;
    // Reaches only 0.2 up and down from 0.3, so the floor at height 0 is out of range and a hit
    // must be the top of the step.
    ASSERT_TRUE(mesh.NearestPoint(Vec3(-5, 0.3f, 0), Vec3(0.2f, 0.2f, 0.2f), &nearest));
    EXPECT_NEAR(nearest.y, 0.3f, 0.15f);
    ASSERT_TRUE(mesh.NearestPoint(Vec3(5, 0.6f, 0), Vec3(3, 1, 3), &nearest));
    // The crate covers 2 units to each side of its centre, so a point off it is more than 2 away
    // along x or z. The height check that follows rules out its top at 0.6.
    EXPECT_TRUE(std::abs(nearest.x - 5) > 2.1f || std::abs(nearest.z) > 2.1f) << "the crate's top is not floor";
    EXPECT_NEAR(nearest.y, 0, 0.15f);
}

TEST(NavGeometryTest, ShapeBoundsFollowTheirTransform) {
    // Applied from right to left: stretch x by 2, turn a quarter about the vertical, then move to
    // x = 10. The box's half size goes from (1, 1, 1) to (2, 1, 1) and, turned, to (1, 1, 2),
    // which gives the bounds 9 to 11, -1 to 1 and -2 to 2.
    const Mat4 turned = glm::translate(Mat4(1), Vec3(10, 0, 0)) * glm::mat4_cast(EulerToQuat(Vec3(0, 90, 0))) *
                        glm::scale(Mat4(1), Vec3(2, 1, 1));
    struct Case {
        const char* what;
        void (*add)(NavGeometry&, const Mat4&);
        Vec3 min, max;
    } cases[] = {
        {"box turned a quarter, stretched along its x",
         [](NavGeometry& g, const Mat4& m) { g.AddBox(m, Vec3(0), Vec3(2, 2, 2), NavSurface::Obstacle); },
         Vec3(9, -1, -2), Vec3(11, 1, 2)},
        {"sphere takes the largest scale",
         [](NavGeometry& g, const Mat4& m) { g.AddSphere(m, Vec3(0), 1, NavSurface::Obstacle); }, Vec3(8, -2, -2),
         Vec3(12, 2, 2)},
        {"upright capsule of height 4",
         [](NavGeometry& g, const Mat4&) { g.AddCapsule(Mat4(1), Vec3(0, 2, 0), 0.5f, 4, 1, NavSurface::Obstacle); },
         Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 4, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavGeometry g;
        c.add(g, turned);
        ASSERT_EQ(g.shapes().size(), 1u);
        const auto& shape = g.shapes()[0];
        // Round shapes are drawn just outside their true surface.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(shape.min[i], c.min[i], 0.25f) << "axis " << i;
            EXPECT_NEAR(shape.max[i], c.max[i], 0.25f) << "axis " << i;
            // Bounds may be a little too large but never smaller than the true shape, since part
            // of an obstacle would then lie outside them.
            EXPECT_LE(shape.min[i], c.min[i] + 1e-4f);
            EXPECT_GE(shape.max[i], c.max[i] - 1e-4f);
        }
    }
}

}  // namespace
}  // namespace islet::testing
