/*
 * Collects boxes, spheres, capsules and triangle lists as one flat run of corners, three to a
 * triangle, with a Shape record for each stretch of it. An adder calls BeginShape, appends
 * triangles and calls EndShape, which measures and hashes what was appended. Shapes therefore
 * cannot be nested or interleaved. Solid shapes get their triangles turned outward; triangle lists
 * keep the winding they came with.
 */
#include "engine/nav/nav_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace islet {

namespace {

// The running hash feeds back into each step, so the order of the values counts as well as the
// values.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Takes the exact bit pattern, so 0.0 and -0.0 differ. The 64-bit result lets EndShape shift it
// left by 32 to pack two floats into one value.
std::uint64_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Rings of a shape turned about its axis: (height along the axis, ring radius), bottom to top.
using Profile = std::vector<Vec2>;
// With 8 sides the factor below is 1 / cos(22.5 degrees), about 1.082: for radius 1 the corners
// sit at 1.082 and the middles of the sides at 1.
constexpr int kLatheSegments = 8;

// Polygons drawn inside a circle are smaller than it; this puts the circle inside the polygon.
const float kOuterScale = 1.0f / std::cos(3.14159265f / kLatheSegments);

// Each round end gets one extra ring at 45 degrees. Radius 1 and halfStraight 0.5 give heights
// -1.5, -1.207, -0.5, 0.5, 1.207, 1.5 with ring radii 0, 0.707, 1, 1, 0.707, 0.
Profile CapsuleProfile(float radius, float halfStraight) {
    const float s = std::sqrt(0.5f);
    return {{-halfStraight - radius, 0}, {-halfStraight - radius * s, radius * s}, {-halfStraight, radius},
            {halfStraight, radius},      {halfStraight + radius * s, radius * s},  {halfStraight + radius, 0}};
}

}  // namespace

void NavGeometry::BeginShape(NavSurface surface) {
    Shape shape;
    shape.firstTriangle = static_cast<std::uint32_t>(corners_.size() / 3);
    shape.surface = surface;
    shapes_.push_back(shape);
}

void NavGeometry::EndShape() {
    Shape& shape = shapes_.back();
    shape.triangleCount = static_cast<std::uint32_t>(corners_.size() / 3) - shape.firstTriangle;
    // A shape without triangles would keep infinite bounds, so its record is dropped again.
    if (shape.triangleCount == 0) {
        shapes_.pop_back();
        return;
    }
    Vec3 lo(INFINITY), hi(-INFINITY);
    // The surface seeds the hash, so a change from obstacle to walkable counts as a change of
    // shape.
    std::uint64_t h = static_cast<std::uint64_t>(shape.surface) + 1;
    for (std::size_t i = shape.firstTriangle * 3; i < corners_.size(); ++i) {
        const Vec3& p = corners_[i];
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        h = Mix(h, Bits(p.x) | (Bits(p.y) << 32));
        h = Mix(h, Bits(p.z));
    }
    shape.min = lo;
    shape.max = hi;
    shape.hash = h;
}

void NavGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    corners_.push_back(a);
    corners_.push_back(b);
    corners_.push_back(c);
}

void NavGeometry::AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, NavSurface surface) {
    const Vec3 h = glm::abs(size) * 0.5f;
    Vec3 p[8];
    // Bits 0, 1 and 2 of the index pick the x, y and z side: corner 5 (binary 101) is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        Vec3 local = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        p[i] = Vec3(toWorld * Vec4(local, 1));
    }
    const Vec3 mid = Vec3(toWorld * Vec4(center, 1));
    // Each face as a quad of corner indices; triangles are turned to face outward below.
    static constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    BeginShape(surface);
    // Upright when the box's sides stand vertical: its x and z axes have no height in them.
    const float sideRise = std::abs(toWorld[0].y) + std::abs(toWorld[2].y);
    // The y axis must not lean either, so that the top lies straight over the bottom and one
    // footprint serves both.
    const float upLean = std::abs(toWorld[1].x) + std::abs(toWorld[1].z);
    if (sideRise < 1e-5f && upLean < 1e-5f) {
        Shape& shape = shapes_.back();
        shape.column = true;
        static constexpr int ring[4] = {0, 1, 5, 4};  // bottom corners, in order round the footprint
        for (int i = 0; i < 4; ++i) shape.footprint[i] = Vec2(p[ring[i]].x, p[ring[i]].z);
        // Corners 0 and 2 differ only in local y. A box turned upside down passes the upright test
        // too, and then corner 0 is the higher one.
        shape.bottom = std::min(p[0].y, p[2].y);
        shape.top = std::max(p[0].y, p[2].y);
    }
    for (const auto& f : faces) {
        const int tris[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
        for (const auto& t : tris) {
            const Vec3 &a = p[t[0]], &b = p[t[1]], &c = p[t[2]];
            // The walkable test reads the normal from the winding (counter-clockwise seen from outside).
            const Vec3 n = glm::cross(b - a, c - a);
            // Compares with the direction away from the box's centre, so neither the order in
            // faces nor a mirroring matrix can turn a face inward.
            if (glm::dot(n, (a + b + c) / 3.0f - mid) >= 0)
                AddTriangle(a, b, c);
            else
                AddTriangle(a, c, b);
        }
    }
    EndShape();
}

namespace {

// A rigid frame from toWorld: its rotation without the scale, and the scale on each axis.
void SplitTransform(const Mat4& toWorld, Vec3* scale, Vec3 axes[3]) {
    for (int i = 0; i < 3; ++i) {
        Vec3 column(toWorld[i]);
        (*scale)[i] = glm::length(column);
        // An axis scaled to nothing has no direction left; a unit axis stands in to avoid dividing
        // by zero.
        axes[i] = (*scale)[i] > 0 ? column / (*scale)[i] : Vec3(i == 0, i == 1, i == 2);
    }
}

}  // namespace

void NavGeometry::AddSphere(const Mat4& toWorld, const Vec3& center, float radius, NavSurface surface) {
    Vec3 scale, axes[3];
    SplitTransform(toWorld, &scale, axes);
    // The largest scale keeps the sphere round: radius 0.5 under scale (1, 3, 2) gives r = 1.5.
    // The matrix passed on has unit axes, so the scale is not applied twice, and height 2 * r
    // leaves no straight part.
    const float r = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    AddCapsule(Mat4(Vec4(axes[0], 0), Vec4(axes[1], 0), Vec4(axes[2], 0), toWorld * Vec4(center, 1)), Vec3(0), r, 2 * r,
               1, surface);
}

void NavGeometry::AddCapsule(const Mat4& toWorld, const Vec3& center, float radius, float height, int axis,
                             NavSurface surface) {
    Vec3 scale, axes[3];
    SplitTransform(toWorld, &scale, axes);
    axis = std::clamp(axis, 0, 2);
    const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
    const float r = std::abs(radius) * std::max(scale[a1], scale[a2]);
    // The height includes both round ends: height 2 and radius 0.5 at scale 1 leave 0.5 each side
    // of the centre. A height below the diameter gives a sphere, not a negative length.
    const float halfStraight = std::max(0.0f, std::abs(height) * scale[axis] * 0.5f - r);
    const Vec3 origin(toWorld * Vec4(center, 1));
    const Profile profile = CapsuleProfile(r, halfStraight);

    auto point = [&](const Vec2& ring, int segment) {
        const float angle = 6.2831853f * static_cast<float>(segment) / kLatheSegments;
        // Widens the rings only; heights along the axis stay exact.
        const float rr = ring.y * kOuterScale;
        return origin + axes[axis] * ring.x + axes[a1] * (rr * std::cos(angle)) + axes[a2] * (rr * std::sin(angle));
    };
    BeginShape(surface);
    // Five bands of 8 quads make 80 triangles; each pole band loses 8 that have no area, which
    // leaves 64.
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int s = 0; s < kLatheSegments; ++s) {
            const Vec3 a = point(profile[i], s), b = point(profile[i], s + 1);
            const Vec3 c = point(profile[i + 1], s), d = point(profile[i + 1], s + 1);
            const Vec3 tris[2][3] = {{a, b, d}, {a, d, c}};
            for (const auto& t : tris) {
                const Vec3 n = glm::cross(t[1] - t[0], t[2] - t[0]);
                if (glm::dot(n, n) < 1e-12f) continue;  // the pole rows fold to lines
                const Vec3 mid = (t[0] + t[1] + t[2]) / 3.0f;
                // Outward is judged from the nearest point on the axis, not from the centre, as
                // the shape may be long.
                const Vec3 onAxis = origin + axes[axis] * glm::dot(mid - origin, axes[axis]);
                if (glm::dot(n, mid - onAxis) >= 0)
                    AddTriangle(t[0], t[1], t[2]);
                else
                    AddTriangle(t[0], t[2], t[1]);
            }
        }
    }
    EndShape();
}

void NavGeometry::AddTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices, NavSurface surface) {
    BeginShape(surface);
    const int count = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle with a bad index is skipped and the rest are kept; one or two indices left
        // over at the end are ignored.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        AddTriangle(vertices[a], vertices[b], vertices[c]);
    }
    EndShape();
}

// Both lists go together, since shapes_ holds positions in corners_.
void NavGeometry::Clear() {
    shapes_.clear();
    corners_.clear();
}

}  // namespace islet
