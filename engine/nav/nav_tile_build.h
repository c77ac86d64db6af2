#pragma once
// One tile of the walkable mesh through Recast: rasterise the shapes that
// reach the tile, filter and erode, partition, and pack the polygons as
// Detour tile data. Used by NavMesh and its NavBuildPool only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"

namespace islet {

struct NavTileJob {
    const NavGeometry* geometry = nullptr;
    const std::uint32_t* shapes = nullptr;  // indices into geometry->shapes()
    std::size_t shapeCount = 0;
    int tileX = 0;
    int tileZ = 0;
    Vec3 tileMin{0, 0, 0};  // the tile's own square (y: the area's height range)
    Vec3 tileMax{0, 0, 0};
    int tileCells = 0;  // cells along a tile edge
    float cellSize = 0;
    float cellHeight = 0;
    float agentRadius = 0;
    float agentHeight = 0;
    float agentClimb = 0;
    float agentSlope = 0;
};

// Cells of border around a tile, so that walls just outside it erode its edge.
int NavTileBorderCells(float agentRadius, float cellSize);

// Buffers kept between tiles so a build does not allocate for each one.
struct NavTileScratch {
    std::vector<float> corners;
    std::vector<unsigned char> areas;
};

// Detour tile data (owned by the caller, freed with dtFree) or nullptr when the tile holds no polygon.
struct NavTileData {
    unsigned char* data = nullptr;
    int size = 0;
};

// False with a reason when Recast fails (out of memory, too many vertices for one tile).
bool BuildNavTile(const NavTileJob& job, NavTileScratch& scratch, NavTileData* out, std::string* error);

struct NavTileOutcome {
    bool ok = false;
    NavTileData tile;
    std::string error;
};

}  // namespace islet
