#include "apps/islet/window/debug_shapes.h"

#include "apps/islet/window/draw_list.h"
#include "engine/core/scene.h"
#include "engine/nav/navigation.h"

namespace islet::window {
namespace {

// Lifted a little so the outlines are not hidden in the ground they lie on.
constexpr Vec3 kLift{0, 0.05f, 0};
constexpr Vec4 kMeshColor{0.1f, 0.9f, 0.9f, 1};
constexpr Vec4 kPathColor{1.0f, 0.85f, 0.1f, 1};
constexpr Vec4 kStoppedColor{0.9f, 0.3f, 0.2f, 1};

void Segment(DrawList& list, const Vec3& a, const Vec3& b, const Vec4& color) {
    list.debugLines.push_back({a + kLift, color});
    list.debugLines.push_back({b + kLift, color});
}

}  // namespace

void PaintNavigation(Scene& scene, DrawList& list) {
    const NavigationSystem* nav = scene.GetSystem<NavigationSystem>();
    if (!nav) return;
    NavDebugData data = nav->DebugData();
    for (const NavDebugPolygon& polygon : data.polygons) {
        const auto& c = polygon.corners;
        for (std::size_t i = 0; i < c.size(); ++i) Segment(list, c[i], c[(i + 1) % c.size()], kMeshColor);
    }
    for (const NavDebugPath& path : data.paths) {
        const Vec4& color = path.stopped ? kStoppedColor : kPathColor;
        Vec3 from = path.position;
        for (const Vec3& corner : path.corners) {
            Segment(list, from, corner, color);
            from = corner;
        }
    }
}

}  // namespace islet::window
