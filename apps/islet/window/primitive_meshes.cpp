/*
 * Builds each mesh by adding triangles to one TriangleList, which works out a flat normal per face
 * and drops slivers. The round shapes share one path: a (radius, height) profile goes to Revolve,
 * which sweeps it around Y band by band. Callers give points in no particular winding but pass an
 * inside point, and that point decides which way a face looks. BuildPrimitive picks the shape, and
 * BoundingRadius holds matching sizes as constants, so a change to one needs a change to the
 * other.
 */
#include "apps/islet/window/primitive_meshes.h"

#include <cmath>

namespace islet::window {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 14;

class TriangleList {
public:
    // Adds a triangle with its face normal turned to point away from inside.
    void Add(Vec3 a, Vec3 b, Vec3 c, const Vec3& inside = Vec3(0)) {
        // The cross product's length is twice the triangle's area, so the test below drops
        // triangles with no usable normal before the division.
        Vec3 n = glm::cross(b - a, c - a);
        float length = glm::length(n);
        if (length < 1e-9f) return;
        n /= length;
        // Compares the normal with the direction from inside to the triangle's centroid. Swapping
        // b and c along with the flip keeps the winding in agreement with the stored normal.
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
            n = -n;
            std::swap(b, c);
        }
        vertices.push_back({a, n});
        vertices.push_back({b, n});
        vertices.push_back({c, n});
    }
    // Corners must run around the perimeter, since the split is along the a-c diagonal.
    void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& inside = Vec3(0)) {
        Add(a, b, c, inside);
        Add(a, c, d, inside);
    }

    std::vector<MeshVertex> vertices;
};

Vec3 Ring(float angle, float radius, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

void Box(TriangleList& mesh) {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-h, h}) {
            Vec3 corners[4];
            const float u[4] = {-h, h, h, -h}, v[4] = {-h, -h, h, h};
            for (int i = 0; i < 4; ++i) {
                Vec3 p;
                // The modulo walks the other two axes, so all three components get set: axis 2
                // writes z, then x, then y.
                p[axis] = side;
                p[(axis + 1) % 3] = u[i];
                p[(axis + 2) % 3] = v[i];
                corners[i] = p;
            }
            mesh.AddQuad(corners[0], corners[1], corners[2], corners[3]);
        }
    }
}

// A surface of revolution around Y through the profile points (radius, height).
void Revolve(TriangleList& mesh, const std::vector<Vec2>& profile, const std::vector<Vec3>& insides) {
    for (std::size_t ring = 0; ring + 1 < profile.size(); ++ring) {
        const Vec2 low = profile[ring], high = profile[ring + 1];
        for (int s = 0; s < kSegments; ++s) {
            float a0 = 2 * kPi * static_cast<float>(s) / kSegments;
            float a1 = 2 * kPi * static_cast<float>(s + 1) / kSegments;
            Vec3 p0 = Ring(a0, low.x, low.y), p1 = Ring(a1, low.x, low.y);
            Vec3 p2 = Ring(a1, high.x, high.y), p3 = Ring(a0, high.x, high.y);
            const Vec3& inside = insides[ring];
            // At a pole the ring shrinks to a point and two corners coincide, so one triangle
            // covers the segment. The tolerance absorbs the rounding of cos at a quarter turn.
            if (low.x < 1e-6f) {
                mesh.Add(p0, p2, p3, inside);
            } else if (high.x < 1e-6f) {
                mesh.Add(p0, p1, p2, inside);
            } else {
                mesh.AddQuad(p0, p1, p2, p3, inside);
            }
        }
    }
}

// A hemisphere-capped profile: rings of a sphere of radius r centred at +-offset on Y.
void Rounded(TriangleList& mesh, float radius, float offset, int rings) {
    std::vector<Vec2> profile;
    std::vector<Vec3> insides;
    for (int i = 0; i <= rings; ++i) {
        // Runs from the bottom pole to the top. An even ring count puts a point at angle 0, which
        // the capsule needs for its band: with 8 rings that is i = 4.
        float angle = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
        float centre = angle < 0 ? -offset : angle > 0 ? offset : 0;
        profile.push_back({radius * std::cos(angle), centre + radius * std::sin(angle)});
    }
    if (offset > 0) {
        // The straight middle band of a capsule, split at the equator.
        std::vector<Vec2> withBand;
        for (const Vec2& p : profile) {
            if (std::abs(p.y) < 1e-6f) {
                withBand.push_back({radius, -offset});
                withBand.push_back({radius, offset});
            } else {
                withBand.push_back(p);
            }
        }
        profile = withBand;
    }
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        // Takes the axis point nearest the band's middle. For the 0.5 capsule, a lower cap band
        // gets -0.5 and the straight band gets 0.
        float mid = (profile[i].y + profile[i + 1].y) / 2;
        insides.push_back({0, glm::clamp(mid, -offset, offset), 0});
    }
    Revolve(mesh, profile, insides);
}

void Cylinder(TriangleList& mesh) {
    // The end caps are bands of constant height, from radius 0 to 0.5 and back.
    const std::vector<Vec2> profile{{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}};
    Revolve(mesh, profile, {Vec3(0), Vec3(0), Vec3(0)});
}

void Plane(TriangleList& mesh) {
    const float h = 5;
    // The face passes through the origin, so the default inside point could not tell its two sides
    // apart; one below makes the normal +Y.
    mesh.AddQuad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, -1, 0});
}

void Quad(TriangleList& mesh) {
    const float h = 0.5f;
    mesh.AddQuad({-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, 1});
}

}  // namespace

float BoundingRadius(Primitive kind) {
    switch (kind) {
        // Half the diagonal, rounded up so that the corners stay within: sqrt(0.75) is about
        // 0.86603.
        case Primitive::Box: return 0.8661f;
        case Primitive::Sphere: return 0.5f;
        case Primitive::Capsule: return 1.0f;
        case Primitive::Cylinder: return 1.1181f;
        case Primitive::Plane: return 7.0711f;
        case Primitive::Quad: return 0.7072f;
        case Primitive::Count: break;
    }
    return 1;
}

std::vector<MeshVertex> BuildPrimitive(Primitive kind) {
    TriangleList mesh;
    switch (kind) {
        case Primitive::Box: Box(mesh); break;
        case Primitive::Sphere: Rounded(mesh, 0.5f, 0, 8); break;
        case Primitive::Capsule: Rounded(mesh, 0.5f, 0.5f, 8); break;
        case Primitive::Cylinder: Cylinder(mesh); break;
        case Primitive::Plane: Plane(mesh); break;
        case Primitive::Quad: Quad(mesh); break;
        case Primitive::Count: break;
    }
    // A member is not moved implicitly on return, so the move avoids copying the vertices. Count
    // gives an empty list.
    return std::move(mesh.vertices);
}

}  // namespace islet::window
