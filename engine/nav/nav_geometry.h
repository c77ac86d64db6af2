#pragma once
// NavGeometry: the solid shapes a walkable mesh is built from, in world
// space, as triangles. Each shape is either a walkable surface (its faces
// that are flat enough become floor) or an obstacle (it blocks and is never
// walked on). Shapes keep their bounds and a hash of their triangles, so a
// rebuild can tell which tiles saw their input change.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace islet {

enum class NavSurface : std::uint8_t { Obstacle, Walkable };

class NavGeometry {
public:
    struct Shape {
        std::uint32_t firstTriangle = 0;
        std::uint32_t triangleCount = 0;
        Vec3 min{0, 0, 0};  // world bounds
        Vec3 max{0, 0, 0};
        NavSurface surface = NavSurface::Obstacle;
        std::uint64_t hash = 0;  // of the triangles and the surface kind
        // An upright box (turned about the vertical axis only) is also kept as a solid column:
        // its footprint's corners in order, and its bottom and top heights.
        bool column = false;
        Vec2 footprint[4];  // (x, z)
        float bottom = 0;
        float top = 0;
    };

    // A box of the given local centre and full size, placed by toWorld (scale included).
    void AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, NavSurface surface);
    // A sphere of the given local centre and radius; the radius grows with toWorld's largest scale.
    void AddSphere(const Mat4& toWorld, const Vec3& center, float radius, NavSurface surface);
    // A capsule along a local axis (0 x, 1 y, 2 z) of full height (caps included) and radius.
    void AddCapsule(const Mat4& toWorld, const Vec3& center, float radius, float height, int axis, NavSurface surface);
    // Any triangle mesh already in world space: three indices per triangle.
    void AddTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices, NavSurface surface);
    void Clear();

    const std::vector<Shape>& shapes() const { return shapes_; }
    // Three corners per triangle, world space, shape after shape.
    const std::vector<Vec3>& corners() const { return corners_; }
    bool empty() const { return shapes_.empty(); }

private:
    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
    void BeginShape(NavSurface surface);
    void EndShape();

    std::vector<Shape> shapes_;
    std::vector<Vec3> corners_;
};

}  // namespace islet
