#include "engine/nav/nav_tile_build.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace islet {

namespace {

// One overload for each Recast type, so every early return in BuildNavTile gives its objects back
// through Recast.
struct FreeRecast {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, FreeRecast>;

// Must not be 0: Detour's default filter, which NavMesh::NearestPoint uses, passes only polygons
// that share a flag bit with its include mask.
constexpr unsigned short kWalkableFlag = 1;

// Returns false so that a failing stage can report and leave in one statement.
bool Fail(std::string* error, const char* stage, const NavTileJob& job) {
    *error = std::string("walkable mesh: ") + stage + " failed for tile (" + std::to_string(job.tileX) + ", " +
             std::to_string(job.tileZ) + ")";
    return false;
}

// A solid upright box as one span per cell, from its bottom to its top. Far cheaper than its
// twelve triangles, and it is solid inside, as the box is.
void RasterizeColumn(rcContext& ctx, const NavGeometry::Shape& shape, unsigned char area, rcHeightfield& hf,
                     int flagMergeThreshold) {
    const float range = hf.bmax[1] - hf.bmin[1];
    float low = shape.bottom - hf.bmin[1], high = shape.top - hf.bmin[1];
    if (high < 0 || low > range) return;
    low = std::max(low, 0.0f);
    high = std::min(high, range);
    // The bottom rounds down and the top up, so the span covers the whole box. With ch 0.1,
    // heights of 0.25 to 0.58 give cells 2 to 6. The smin + 1 gives even a flat box a span one
    // cell high.
    const int smin = std::clamp(static_cast<int>(std::floor(low / hf.ch)), 0, RC_SPAN_MAX_HEIGHT);
    const int smax = std::clamp(static_cast<int>(std::ceil(high / hf.ch)), smin + 1, RC_SPAN_MAX_HEIGHT);

    // Row by row: the footprint cut to the row's band is convex, so the cells it touches are
    // those overlapping the band's x range (by more than an edge).
    constexpr float eps = 1e-5f;
    // The y of a footprint corner holds world z.
    float zLow = INFINITY, zHigh = -INFINITY;
    for (const Vec2& corner : shape.footprint) {
        zLow = std::min(zLow, corner.y);
        zHigh = std::max(zHigh, corner.y);
    }
    // eps keeps a box that ends exactly on a cell line out of the next row: with cells of 0.25
    // from 0, an end at 2.0 gives ceil(7.99996) - 1 = 7, the row from 1.75 to 2.0.
    const int z0 = std::max(0, static_cast<int>(std::floor((zLow + eps - hf.bmin[2]) / hf.cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::ceil((zHigh - eps - hf.bmin[2]) / hf.cs)) - 1);
    for (int z = z0; z <= z1; ++z) {
        const float bandLow = hf.bmin[2] + z * hf.cs, bandHigh = bandLow + hf.cs;
        float xLow = INFINITY, xHigh = -INFINITY;
        for (int i = 0; i < 4; ++i) {
            const Vec2& a = shape.footprint[i];
            const Vec2& b = shape.footprint[(i + 1) % 4];
            // The x range of the cut footprint is set by the corners inside the band and by the
            // points where its sides cross the two band lines, so these two tests are enough.
            if (a.y >= bandLow && a.y <= bandHigh) {
                xLow = std::min(xLow, a.x);
                xHigh = std::max(xHigh, a.x);
            }
            for (const float edge : {bandLow, bandHigh}) {
                // Negative only when the ends lie strictly on opposite sides, so b.y - a.y below
                // cannot be 0. From (0, 0) to (2, 4), the line at 1 is crossed at x = 0 + 1/4 * 2
                // = 0.5.
                if ((a.y - edge) * (b.y - edge) < 0) {
                    const float x = a.x + (edge - a.y) / (b.y - a.y) * (b.x - a.x);
                    xLow = std::min(xLow, x);
                    xHigh = std::max(xHigh, x);
                }
            }
        }
        // Also skips a row nothing touched, where the range is still minus infinity, and one met
        // at a single point.
        if (!(xHigh - xLow > eps)) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor((xLow + eps - hf.bmin[0]) / hf.cs)));
        const int x1 = std::min(hf.width - 1, static_cast<int>(std::ceil((xHigh - eps - hf.bmin[0]) / hf.cs)) - 1);
        for (int x = x0; x <= x1; ++x)
            rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), area,
                      flagMergeThreshold);
    }
}

// Whether any column of the tile itself, its border left out, holds a walkable span. Recast gives the
// border's spans no region, so without one the tile ends with no contour and no polygon: a tile that
// only sees the floor of its neighbour at its edge need not go through the rest of the build.
bool WalkableInside(const rcHeightfield& hf, int border) {
    for (int z = border; z < hf.height - border; ++z)
        for (int x = border; x < hf.width - border; ++x)
            for (const rcSpan* span = hf.spans[x + z * hf.width]; span; span = span->next)
                if (span->area != RC_NULL_AREA) return true;
    return false;
}

}  // namespace

// A radius of 0.5 with cells of 0.25 gives 2 + 3 = 5 cells. NavMesh::Build uses the same function
// to pick the shapes for a tile; if the two differed, a shape could affect a tile without being in
// its hash.
int NavTileBorderCells(float agentRadius, float cellSize) {
    return static_cast<int>(std::ceil(agentRadius / cellSize)) + 3;
}

bool BuildNavTile(const NavTileJob& job, NavTileScratch& scratch, NavTileData* out, std::string* error) {
    *out = {};
    rcConfig cfg{};
    cfg.cs = job.cellSize;
    cfg.ch = job.cellHeight;
    cfg.walkableSlopeAngle = job.agentSlope;
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(job.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(job.agentClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(job.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = job.tileCells;
    cfg.borderSize = NavTileBorderCells(job.agentRadius, cfg.cs);
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.bmin[0] = job.tileMin.x - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = job.tileMin.y;
    cfg.bmin[2] = job.tileMin.z - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = job.tileMax.x + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = job.tileMax.y;
    cfg.bmax[2] = job.tileMax.z + cfg.borderSize * cfg.cs;

    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail(error, "heightfield", job);

    // Upright boxes go in as columns; the triangles of every other shape that reaches the tile
    // are gathered, walkable shapes marking their flat faces as floor.
    const float minUp = std::cos(job.agentSlope * 3.14159265f / 180.0f);
    scratch.corners.clear();
    scratch.areas.clear();
    const auto& corners = job.geometry->corners();
    bool any = false;
    for (std::size_t s = 0; s < job.shapeCount; ++s) {
        const NavGeometry::Shape& shape = job.geometry->shapes()[job.shapes[s]];
        if (shape.column) {
            RasterizeColumn(ctx, shape, shape.surface == NavSurface::Walkable ? RC_WALKABLE_AREA : RC_NULL_AREA, *solid,
                            cfg.walkableClimb);
            any = true;
            continue;
        }
        for (std::uint32_t t = shape.firstTriangle; t < shape.firstTriangle + shape.triangleCount; ++t) {
            const Vec3& a = corners[t * 3];
            const Vec3& b = corners[t * 3 + 1];
            const Vec3& c = corners[t * 3 + 2];
            for (const Vec3* p : {&a, &b, &c}) scratch.corners.insert(scratch.corners.end(), {p->x, p->y, p->z});
            unsigned char area = RC_NULL_AREA;
            if (shape.surface == NavSurface::Walkable) {
                const Vec3 n = glm::cross(b - a, c - a);
                const float len = glm::length(n);
                if (len > 0 && n.y / len > minUp) area = RC_WALKABLE_AREA;
            }
            scratch.areas.push_back(area);
        }
    }
    const int triangleCount = static_cast<int>(scratch.areas.size());
    if (triangleCount == 0 && !any) return true;
    if (triangleCount > 0 && !rcRasterizeTriangles(&ctx, scratch.corners.data(), scratch.areas.data(), triangleCount,
                                                   *solid, cfg.walkableClimb))
        return Fail(error, "rasterising", job);
    // The filter of low obstacles below only makes a span walkable above a walkable span of its column.
    if (!WalkableInside(*solid, cfg.borderSize)) return true;

    // No ledge filter: spans at a drop have no neighbour they can step to, so the erosion below
    // already keeps agents a radius from every edge; the filter would only cost a tenth of the build.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
        return Fail(error, "compacting", job);
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return Fail(error, "eroding", job);
    // Monotone partitioning is the fastest of Recast's three and needs no distance field; an
    // island of flat floors and box obstacles does not need the rounder regions of the others.
    if (!rcBuildRegionsMonotone(&ctx, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail(error, "partitioning", job);

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Fail(error, "contours", job);
    if (contours->nconts == 0) return true;

    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return Fail(error, "polygons", job);
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return Fail(error, "detail mesh", job);
    if (polys->npolys == 0) return true;
    if (polys->nverts >= 0xffff) return Fail(error, "packing (too many vertices)", job);

    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = job.agentHeight;
    params.walkableRadius = job.agentRadius;
    params.walkableClimb = job.agentClimb;
    params.tileX = job.tileX;
    params.tileY = job.tileZ;
    params.tileLayer = 0;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out->data, &out->size)) return Fail(error, "packing", job);
    return true;
}

}  // namespace islet
