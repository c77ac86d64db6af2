/*
 * Keeps a Detour mesh in step with a set of shapes by rebuilding just the tiles whose input hash
 * moved. Build calls Reset when the layout differs, sorts shapes into tiles, compares hashes,
 * takes out stale tiles, hands the rest to the pool as jobs and adds the finished tiles.
 * tileHashes_ carries the memory from one build to the next and has to change together with the
 * tiles in mesh_. Point queries go through query_, which points into mesh_, so both are made and
 * dropped as a pair.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/nav/nav_tile_build.h"

namespace islet {

namespace {

// The result depends on the order of the calls, so values must be fed in the same sequence on
// every build.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Scatters the bits of a hash before hashes are summed. Adding raw values would let related ones
// balance out, as 1 + 4 and 2 + 3 do.
std::uint64_t Spread(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Takes the exact bits, so 0.0f and -0.0f hash differently although == calls them equal.
std::uint64_t FloatBits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

unsigned NextPow2(unsigned v) {
    unsigned p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Rounds down, which is exact for the powers of two passed in: 100 tiles become 128 slots, and 128
// gives 7 bits.
unsigned Log2(unsigned v) {
    unsigned r = 0;
    while (v >>= 1) ++r;
    return r;
}

// The most search nodes the query can hold; a Detour path search that runs out of them ends with
// an incomplete result.
constexpr int kNodePoolSize = 4096;

}  // namespace

// Detour objects come from its own allocator, so they go back through its free functions and not
// through delete.
void NavMesh::MeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

NavMesh::NavMesh() = default;
// Members die in reverse order of declaration, so query_ goes before the mesh_ it points into.
NavMesh::~NavMesh() = default;

// Agent sizes and cellHeight are left out on purpose: they change the tile hashes in Build, not
// the grid. Without a mesh the answer is false, which sends Build to Reset.
bool NavMesh::SameLayout(const NavBuildSettings& s) const {
    return mesh_ && s.areaCenter == settings_.areaCenter && s.areaSize == settings_.areaSize &&
           s.tileSize == settings_.tileSize && s.cellSize == settings_.cellSize;
}

bool NavMesh::Reset(const NavBuildSettings& s, std::string* error) {
    Clear();
    // Written as !(x > 0) rather than x <= 0 so that NaN is refused too.
    if (!(s.tileSize > 0) || !(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.areaSize.x > 0) || !(s.areaSize.y > 0) ||
        !(s.areaSize.z > 0) || !(s.agentRadius >= 0) || !(s.agentHeight > 0)) {
        *error = "walkable mesh: tile size, cell size, area size and agent height must be above 0";
        return false;
    }
    // Tiles only link when their edge holds a whole number of cells.
    const int cells = std::max(1, static_cast<int>(std::lround(s.tileSize / s.cellSize)));
    if (cells > 1000) {
        *error = "walkable mesh: a tile of " + std::to_string(s.tileSize) + " units holds more than 1000 cells";
        return false;
    }
    // Rounds up so a partial last tile is still covered: 105 / 10 gives 11. The small slack stops
    // a quotient such as 10.00003 from adding an extra row.
    const int tilesX = static_cast<int>(std::ceil(s.areaSize.x / s.tileSize - 1e-4f));
    const int tilesZ = static_cast<int>(std::ceil(s.areaSize.z / s.tileSize - 1e-4f));
    // 32-bit polygon references: tile bits plus polygon bits leave at least 10 bits of salt.
    const unsigned tileBits = Log2(NextPow2(static_cast<unsigned>(tilesX * tilesZ)));
    if (tileBits > 14) {
        *error = "walkable mesh: " + std::to_string(tilesX * tilesZ) + " tiles is more than 16384; use larger tiles";
        return false;
    }

    settings_ = s;
    ++meshId_;
    // With tiles of 10 and a wanted cell of 0.3, 33.3 rounds to 33 cells and the size used is
    // about 0.303.
    cellSize_ = s.tileSize / static_cast<float>(cells);
    origin_ = s.areaCenter - s.areaSize * 0.5f;
    tilesX_ = tilesX;
    tilesZ_ = tilesZ;
    tileHashes_.assign(static_cast<std::size_t>(tilesX * tilesZ), 0);

    dtNavMeshParams params{};
    params.orig[0] = origin_.x;
    params.orig[1] = origin_.y;
    params.orig[2] = origin_.z;
    params.tileWidth = s.tileSize;
    params.tileHeight = s.tileSize;
    // The two exponents add up to 22, which leaves the 10 salt bits. For 100 tiles that is 128
    // slots and 1 << 15 = 32768 polygons a tile; at 14 tile bits only 256 polygons remain.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    mesh_.reset(dtAllocNavMesh());
    query_.reset(dtAllocNavMeshQuery());
    if (!mesh_ || !query_ || dtStatusFailed(mesh_->init(&params)) ||
        dtStatusFailed(query_->init(mesh_.get(), kNodePoolSize))) {
        // With no mesh left SameLayout fails, so the next Build tries Reset again even for
        // unchanged settings.
        mesh_.reset();
        query_.reset();
        *error = "walkable mesh: out of memory";
        return false;
    }
    return true;
}

// The hashes must go with the tiles, or a later build would count tiles as kept that no longer
// exist.
void NavMesh::Clear() {
    query_.reset();
    mesh_.reset();
    tileHashes_.clear();
    tilesX_ = tilesZ_ = 0;
    polygonCount_ = 0;
    ++version_;
}

NavBuildResult NavMesh::Build(const NavBuildSettings& s, const NavGeometry& geometry) {
    NavBuildResult result;
    if (!SameLayout(s)) {
        if (!Reset(s, &result.error)) return result;
        result.newMesh = true;
    }
    // Needed even when the layout is the same, since agent sizes may differ and
    // NearestPointAnywhere reads them from here.
    settings_ = s;

    // A change to any of these gives each tile with walkable input a new hash. buildThreads stays
    // out, so changing it rebuilds nothing.
    std::uint64_t settingsHash = 0x5eed;
    for (float f :
         {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellHeight, s.areaCenter.y, s.areaSize.y})
        settingsHash = Mix(settingsHash, FloatBits(f));

    // Which shapes reach each tile, border included.
    const float border = static_cast<float>(NavTileBorderCells(s.agentRadius, cellSize_)) * cellSize_;
    const float yMin = origin_.y, yMax = origin_.y + s.areaSize.y;
    const std::size_t tileTotal = tileHashes_.size();
    // Kept between builds for their buffers.
    std::vector<std::vector<std::uint32_t>>& reaching = reaching_;
    reaching.resize(tileTotal);
    for (std::vector<std::uint32_t>& shapesThere : reaching) shapesThere.clear();
    std::vector<std::uint64_t>& sums = sums_;
    sums.assign(tileTotal, 0);
    std::vector<char>& walkable = walkable_;
    walkable.assign(tileTotal, 0);
    const auto& shapes = geometry.shapes();
    for (std::uint32_t i = 0; i < shapes.size(); ++i) {
        const NavGeometry::Shape& shape = shapes[i];
        if (shape.max.y < yMin || shape.min.y > yMax) continue;
        // With origin -50, tiles of 10 and a border of 1.25, a shape from x = 11 to 12 starts at
        // (11 - 1.25 + 50) / 10 = 5.975, so it counts for tile 5 though it stands in tile 6. For a
        // shape outside the area the clamps leave x0 above x1, and the loops below do nothing.
        const int x0 = std::max(0, static_cast<int>(std::floor((shape.min.x - border - origin_.x) / s.tileSize)));
        const int x1 =
            std::min(tilesX_ - 1, static_cast<int>(std::floor((shape.max.x + border - origin_.x) / s.tileSize)));
        const int z0 = std::max(0, static_cast<int>(std::floor((shape.min.z - border - origin_.z) / s.tileSize)));
        const int z1 =
            std::min(tilesZ_ - 1, static_cast<int>(std::floor((shape.max.z + border - origin_.z) / s.tileSize)));
        // The sum of spread hashes does not depend on the order shapes were found in.
        const std::uint64_t spread = Spread(shape.hash);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const std::size_t t = static_cast<std::size_t>(z * tilesX_ + x);
                reaching[t].push_back(i);
                sums[t] += spread;
                // Obstacles alone leave this at 0, and such a tile is not built at all.
                if (shape.surface == NavSurface::Walkable) walkable[t] = 1;
            }
        }
    }

    bool changed = result.newMesh;
    std::vector<NavTileJob>& jobs = jobs_;
    jobs.clear();
    for (int z = 0; z < tilesZ_; ++z) {
        for (int x = 0; x < tilesX_; ++x) {
            const std::size_t t = static_cast<std::size_t>(z * tilesX_ + x);
            // The | 1 keeps a real hash from being 0, the mark for no tile. A tile that was empty
            // and still is matches at 0 and counts as neither kept nor removed.
            const std::uint64_t hash = walkable[t] ? (Mix(Mix(settingsHash, sums[t]), reaching[t].size()) | 1) : 0;
            if (hash == tileHashes_[t]) {
                if (hash != 0) ++result.tilesKept;
                continue;
            }
            changed = true;
            // The old tile has to leave first because addTile refuses an occupied place. No data
            // is asked back: tiles are added with DT_TILE_FREE_DATA, so Detour frees it.
            if (dtTileRef old = mesh_->getTileRefAt(x, z, 0)) mesh_->removeTile(old, nullptr, nullptr);
            tileHashes_[t] = hash;
            if (hash == 0) {
                ++result.tilesRemoved;
                continue;
            }
            NavTileJob& job = jobs.emplace_back();
            job.geometry = &geometry;
            // Points into reaching_, which must stay untouched until the pool has finished.
            job.shapes = reaching[t].data();
            job.shapeCount = reaching[t].size();
            job.tileX = x;
            job.tileZ = z;
            job.tileMin = Vec3(origin_.x + x * s.tileSize, yMin, origin_.z + z * s.tileSize);
            job.tileMax = Vec3(job.tileMin.x + s.tileSize, yMax, job.tileMin.z + s.tileSize);
            // Rounded, not cut: 10 / 0.30303 may come out just under 33, and a plain cast would
            // then give 32.
            job.tileCells = static_cast<int>(std::lround(s.tileSize / cellSize_));
            job.cellSize = cellSize_;
            job.cellHeight = s.cellHeight;
            job.agentRadius = s.agentRadius;
            job.agentHeight = s.agentHeight;
            job.agentClimb = s.agentClimb;
            job.agentSlope = s.agentSlope;
        }
    }

    // Tiles build side by side; they join the mesh one by one, in tile order.
    std::vector<NavTileOutcome>& outcomes = outcomes_;
    pool_.Build(jobs, s.buildThreads, outcomes);
    // Relies on outcomes[i] belonging to jobs[i].
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        NavTileOutcome& outcome = outcomes[i];
        const std::size_t t = static_cast<std::size_t>(jobs[i].tileZ * tilesX_ + jobs[i].tileX);
        if (outcome.ok && outcome.tile.data &&
            dtStatusFailed(mesh_->addTile(outcome.tile.data, outcome.tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            // Detour takes over the data only when addTile succeeds, so after a failure it is
            // still ours to free.
            dtFree(outcome.tile.data);
            outcome.ok = false;
            outcome.error = "walkable mesh: tile (" + std::to_string(jobs[i].tileX) + ", " +
                            std::to_string(jobs[i].tileZ) +
                            ") has more polygons than a tile can hold; use smaller tiles";
        }
        if (!outcome.ok) {
            tileHashes_[t] = 0;  // tried again on the next build
            // The first error is the one reported. Tiles that did build still join the mesh, so a
            // result that is not ok can come with a changed mesh.
            if (result.error.empty()) result.error = outcome.error;
            continue;
        }
        // Also reached with null data, when walkable input gave no polygon. The hash stays, so the
        // tile is not tried again until its input changes.
        ++result.tilesBuilt;
    }
    outcomes.clear();  // the mesh owns the tiles now
    if (changed) {
        ++version_;
        CountPolygons();
    }
    result.ok = result.error.empty();
    return result;
}

void NavMesh::CountPolygons() {
    polygonCount_ = 0;
    if (!mesh_) return;
    // The const reference selects Detour's public getTile; the overload for a non-const mesh is
    // private.
    const dtNavMesh& mesh = *mesh_;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) polygonCount_ += tile->header->polyCount;
    }
}

// Counts occupied slots, so a tile that was built but came out without polygons is not included.
int NavMesh::tileCount() const {
    if (!mesh_) return 0;
    const dtNavMesh& mesh = *mesh_;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) ++count;
    }
    return count;
}

// Detour reports success with a reference of 0 when the box holds no polygon, hence the second
// test. The outputs are written only on success, and either may be null.
bool NavMesh::NearestPoint(const Vec3& point, const Vec3& halfExtents, Vec3* nearest, std::uint32_t* polygon) const {
    if (!query_) return false;
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float found[3];
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, &filter, &ref, found)) || ref == 0)
        return false;
    if (nearest) *nearest = Vec3(found[0], found[1], found[2]);
    if (polygon) *polygon = ref;
    return true;
}

// Tries a small box first because it is cheap, then grows it fourfold up to the reach: 1, 4, 16,
// 64, 100 for an area of 100. The box is at least agentHeight tall each way, so a point well above
// the floor is found early.
bool NavMesh::NearestPointAnywhere(const Vec3& point, Vec3* nearest, std::uint32_t* polygon) const {
    if (!query_) return false;
    const float reach = std::max({settings_.areaSize.x, settings_.areaSize.z, settings_.tileSize});
    const float up = std::max(2.0f, settings_.agentHeight);
    for (float half = 1.0f;; half *= 4) {
        const float h = std::min(half, reach);
        if (NearestPoint(point, Vec3(h, std::max(up, h), h), nearest, polygon)) return true;
        if (h >= reach) return false;
    }
}

// References carry a salt that changes when a tile is removed, so those to a rebuilt tile fail
// here. After a new mesh old numbers can match again, which meshId() tells apart.
bool NavMesh::IsValid(std::uint32_t polygon) const {
    return mesh_ && polygon != 0 && mesh_->isValidPolyRef(polygon);
}

std::vector<NavDebugPolygon> NavMesh::DebugPolygons() const {
    std::vector<NavDebugPolygon> out;
    if (!mesh_) return out;
    const dtNavMesh& mesh = *mesh_;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            NavDebugPolygon drawn;
            drawn.tileX = tile->header->x;
            // Detour calls the second grid axis y; here it is z.
            drawn.tileZ = tile->header->y;
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* at = &tile->verts[poly.verts[v] * 3];
                drawn.corners.emplace_back(at[0], at[1], at[2]);
            }
            out.push_back(std::move(drawn));
        }
    }
    return out;
}

}  // namespace islet
