#pragma once
// NavMesh: the walkable mesh, built tile by tile from a NavGeometry.
//
// The build area is cut into square tiles. Each tile remembers a hash of its
// settings and of every input shape that reaches into it (its own square
// plus the border Recast needs to erode walls correctly); a build rebuilds
// only the tiles whose hash changed and drops tiles that no longer hold any
// walkable input. Adding one floor therefore rebuilds that tile and the
// neighbours whose border it reaches, not the island. Changing the area, the
// tile size or the cell size starts a new mesh. Tiles build side by side on
// worker threads the mesh keeps for as long as it lives (NavBuildPool).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_build_pool.h"
#include "engine/nav/nav_geometry.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace islet {

struct NavBuildSettings {
    float agentRadius = 0.5f;  // units; walls are kept this far from the walkable area
    float agentHeight = 2.0f;  // units of free space needed above the floor
    float agentClimb = 0.4f;   // highest step an agent walks up, units
    float agentSlope = 45.0f;  // steepest walkable slope, degrees
    Vec3 areaCenter{0, 0, 0};  // the area the mesh covers, world space
    Vec3 areaSize{100, 40, 100};
    float tileSize = 10.0f;   // edge of a square tile, units
    float cellSize = 0.25f;   // horizontal sampling step; rounded so that a tile holds whole cells
    float cellHeight = 0.1f;  // vertical sampling step, units
    int buildThreads = 0;     // threads that build tiles side by side; 0: one a core, up to 8; 1: the caller alone
};

struct NavBuildResult {
    bool ok = false;
    std::string error;     // why nothing was built, when !ok
    int tilesBuilt = 0;    // rebuilt because their input changed
    int tilesRemoved = 0;  // held no walkable input any more
    int tilesKept = 0;     // unchanged
    bool newMesh = false;  // the whole mesh was replaced (every old polygon reference is gone)
};

// One polygon of the mesh for drawing: its corners in order, world space.
struct NavDebugPolygon {
    std::vector<Vec3> corners;
    int tileX = 0;
    int tileZ = 0;
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the tiles whose input changed since the last build.
    NavBuildResult Build(const NavBuildSettings& settings, const NavGeometry& geometry);
    // Drops every tile.
    void Clear();

    bool hasPolygons() const { return polygonCount_ > 0; }
    int polygonCount() const { return polygonCount_; }
    int tileCount() const;
    // The cell size really used (the wanted one rounded to divide the tile size).
    float cellSize() const { return cellSize_; }
    const NavBuildSettings& settings() const { return settings_; }
    // Counts builds that changed polygons; agents compare it to know when to find their polygons again.
    std::uint64_t version() const { return version_; }
    // Worker threads kept for builds; 0 while tiles have only been built on the caller's thread.
    int buildWorkers() const { return pool_.workerCount(); }
    // Changes whenever the mesh is started anew; 0 while there is none.
    std::uint64_t meshId() const { return mesh_ ? meshId_ : 0; }

    // The nearest point on the mesh within halfExtents of point; false when none is that close.
    bool NearestPoint(const Vec3& point, const Vec3& halfExtents, Vec3* nearest,
                      std::uint32_t* polygon = nullptr) const;
    // As NearestPoint, widening the search step by step up to the whole area.
    bool NearestPointAnywhere(const Vec3& point, Vec3* nearest, std::uint32_t* polygon = nullptr) const;
    // Whether a polygon reference still names a polygon of the mesh.
    bool IsValid(std::uint32_t polygon) const;

    // Every polygon of the mesh, tile by tile.
    std::vector<NavDebugPolygon> DebugPolygons() const;

    dtNavMesh* detourMesh() const { return mesh_.get(); }
    dtNavMeshQuery* query() const { return query_.get(); }

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };

    bool Reset(const NavBuildSettings& settings, std::string* error);
    bool SameLayout(const NavBuildSettings& settings) const;

    NavBuildSettings settings_;
    float cellSize_ = 0;
    Vec3 origin_{0, 0, 0};  // lower corner of the area
    int tilesX_ = 0;
    int tilesZ_ = 0;
    std::vector<std::uint64_t> tileHashes_;  // 0: no tile there
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::uint64_t version_ = 0;
    int polygonCount_ = 0;
    std::uint64_t meshId_ = 0;
    NavBuildPool pool_;
    // Kept between builds for their buffers: what reaches each tile (border included), the tiles to build.
    std::vector<std::vector<std::uint32_t>> reaching_;
    std::vector<std::uint64_t> sums_;
    std::vector<char> walkable_;
    std::vector<NavTileJob> jobs_;
    std::vector<NavTileOutcome> outcomes_;
    void CountPolygons();
};

}  // namespace islet
