/*
 * Draws colliders, navigation data and debug lines as coloured vertices appended to the draw
 * list's debugLines. Two vertices in a row make one line, so both ends must be pushed together or
 * every later line would be paired wrongly. The three painters walk the scene and only append, so
 * they can be combined. Collider outlines go through their object's world matrix, while navigation
 * and debug lines are taken as they come and lifted by Segment.
 */
#include "apps/islet/window/debug_shapes.h"

#include <algorithm>
#include <cmath>

#include "apps/islet/window/draw_list.h"
#include "engine/core/debug_lines.h"
#include "engine/core/scene.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"

namespace islet::window {
namespace {

// Lifted a little so the outlines are not hidden in the ground they lie on.
constexpr Vec3 kLift{0, 0.05f, 0};
constexpr Vec4 kMeshColor{0.1f, 0.9f, 0.9f, 1};
constexpr Vec4 kPathColor{1.0f, 0.85f, 0.1f, 1};
constexpr Vec4 kStoppedColor{0.9f, 0.3f, 0.2f, 1};
constexpr Vec4 kSolidColor{0.3f, 1.0f, 0.3f, 1};
constexpr Vec4 kTriggerColor{1.0f, 0.6f, 0.1f, 1};
constexpr int kCircleSegments = 24;

void Segment(DrawList& list, const Vec3& a, const Vec3& b, const Vec4& color) {
    list.debugLines.push_back({a + kLift, color});
    list.debugLines.push_back({b + kLift, color});
}

// A circle in the plane of two unit axes, through a world matrix.
void Circle(DrawList& list, const Mat4& m, const Vec3& centre, const Vec3& u, const Vec3& v, float r, const Vec4& color) {
    // Each point is transformed rather than the radius, so a stretched object shows an ellipse.
    // The walk starts at angle zero, on the u axis.
    Vec3 previous = Vec3(m * Vec4(centre + u * r, 1));
    for (int i = 1; i <= kCircleSegments; ++i) {
        // With 24 segments a step is 15 degrees: i = 6 lands on the v axis, and i = 24 is back at
        // the start, which closes the circle.
        float a = 6.2831853f * static_cast<float>(i) / kCircleSegments;
        Vec3 next = Vec3(m * Vec4(centre + (u * std::cos(a) + v * std::sin(a)) * r, 1));
        list.debugLines.push_back({previous, color});
        list.debugLines.push_back({next, color});
        previous = next;
    }
}

void Outline(DrawList& list, const Collider& collider) {
    const ColliderShape shape = collider.shape();
    const Mat4 m = collider.transform().localToWorld();
    const Vec4& color = collider.isTrigger ? kTriggerColor : kSolidColor;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 h = shape.size * 0.5f;
            for (int axis = 0; axis < 3; ++axis) {
                // The four edges along this axis.
                for (int corner = 0; corner < 4; ++corner) {
                    Vec3 a = shape.center, b = shape.center;
                    // The other two axes, in cyclic order: for axis 1 (y), u is 2 (z) and v is 0
                    // (x).
                    int u = (axis + 1) % 3, v = (axis + 2) % 3;
                    a[axis] -= h[axis];
                    b[axis] += h[axis];
                    // The two bits of corner choose the signs: corner 2 gives -h[u] and +h[v].
                    // Three axes with four corners each make the box's 12 edges.
                    float su = (corner & 1) ? h[u] : -h[u], sv = (corner & 2) ? h[v] : -h[v];
                    a[u] += su;
                    b[u] += su;
                    a[v] += sv;
                    b[v] += sv;
                    list.debugLines.push_back({Vec3(m * Vec4(a, 1)), color});
                    list.debugLines.push_back({Vec3(m * Vec4(b, 1)), color});
                }
            }
            break;
        }
        case ColliderShape::Kind::Sphere:
            for (int axis = 0; axis < 3; ++axis)
                Circle(list, m, shape.center, axes[(axis + 1) % 3], axes[(axis + 2) % 3], shape.radius, color);
            break;
        case ColliderShape::Kind::Capsule: {
            // The axis indexes the array above, so a value outside 0 to 2 is pulled into range
            // first.
            int axis = std::clamp(shape.axis, 0, 2);
            const Vec3& along = axes[axis];
            const Vec3& u = axes[(axis + 1) % 3];
            const Vec3& v = axes[(axis + 2) % 3];
            // The height includes both round ends: height 2 and radius 0.5 leave half = 0.5. A
            // capsule shorter than its diameter gets 0 and is drawn as a sphere.
            float half = std::max(shape.height * 0.5f - shape.radius, 0.0f);
            // Each end gets three full circles: a ring around the capsule and two that run along
            // it, whose inner halves show inside the body.
            for (float end : {-half, half}) {
                Vec3 c = shape.center + along * end;
                Circle(list, m, c, u, v, shape.radius, color);
                Circle(list, m, c, u, along, shape.radius, color);
                Circle(list, m, c, v, along, shape.radius, color);
            }
            // Four straight lines join the two end rings, one at each side.
            for (const Vec3& side : {u, -u, v, -v}) {
                Vec3 a = shape.center + side * shape.radius - along * half;
                Vec3 b = shape.center + side * shape.radius + along * half;
                list.debugLines.push_back({Vec3(m * Vec4(a, 1)), color});
                list.debugLines.push_back({Vec3(m * Vec4(b, 1)), color});
            }
            break;
        }
    }
}

}  // namespace

void PaintColliders(Scene& scene, DrawList& list) {
    scene.ForEachObject(
        [&](SceneObject& o) {
            for (const auto& c : o.components())
                if (auto* collider = dynamic_cast<const Collider*>(c.get()); collider && collider->enabled())
                    Outline(list, *collider);
        },
        false);
}

void PaintNavigation(Scene& scene, DrawList& list) {
    const NavigationSystem* nav = scene.GetSystem<NavigationSystem>();
    if (!nav) return;
    NavDebugData data = nav->DebugData();
    for (const NavDebugPolygon& polygon : data.polygons) {
        const auto& c = polygon.corners;
        // The modulo joins the last corner to the first: with four corners, i = 3 connects to 0.
        // An empty polygon never enters the loop, so there is no division by zero.
        for (std::size_t i = 0; i < c.size(); ++i) Segment(list, c[i], c[(i + 1) % c.size()], kMeshColor);
    }
    for (const NavDebugPath& path : data.paths) {
        const Vec4& color = path.stopped ? kStoppedColor : kPathColor;
        // The line starts where the path's position is and runs through the corners in order; a
        // path with no corners draws nothing.
        Vec3 from = path.position;
        for (const Vec3& corner : path.corners) {
            Segment(list, from, corner, color);
            from = corner;
        }
    }
}

void PaintDebugLines(Scene& scene, DrawList& list) {
    const DebugLines* debug = scene.GetSystem<DebugLines>();
    if (!debug) return;
    for (const DebugLine& line : debug->lines()) {
        const Color& c = line.color;
        Segment(list, line.start, line.end, Vec4(c.r, c.g, c.b, c.a));
    }
}

}  // namespace islet::window
