/*
 * Builds a soft star once, on the first frame, with the centre as the hub of all six springs. All
 * points are checked before any is changed, and the settings come before the colliders, the
 * colliders before the springs. The points are not tied to each other, so their spacing is held
 * only through the centre.
 */
#include "game/prototypes/softbody/bone_sphere.h"

#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/present/line_renderer.h"

namespace game {

using namespace islet;

ISLET_REGISTER(BoneSphere) {
    type.Field("root", &BoneSphere::root)
        .Field("x", &BoneSphere::x)
        .Field("x2", &BoneSphere::x2)
        .Field("y", &BoneSphere::y)
        .Field("y2", &BoneSphere::y2)
        .Field("z", &BoneSphere::z)
        .Field("z2", &BoneSphere::z2)
        .Base<SoftbodyBuilder>();
}

namespace {
// The centre is heavier than the points and small, whatever the component's own settings say.
constexpr float kRootRadius = 0.005f;
constexpr float kRootMass = 10;
}  // namespace

void BoneSphere::OnFirstFrame() {
    // The centre must stay at index 0: the loops below start at 1 to pass over it.
    const std::array<NamedPoint, 7> points{{{"root", root.get()},
                                            {"x", x.get()},
                                            {"x2", x2.get()},
                                            {"y", y.get()},
                                            {"y2", y2.get()},
                                            {"z", z.get()},
                                            {"z2", z2.get()}}};
    if (!HasAllPoints(points, "point")) return;
    UseSettings(Freeze::Rotation);
    // The centre gets explicit shape, radius and mass; the other points are added without any.
    Softbody::AddCollider(*root, Softbody::ColliderShape::Sphere, kRootRadius, kRootMass);
    for (std::size_t i = 1; i < points.size(); ++i) Softbody::AddCollider(*points[i].second);
    for (std::size_t i = 1; i < points.size(); ++i) Softbody::AddSpring(*points[i].second, *root);
}

}  // namespace game
