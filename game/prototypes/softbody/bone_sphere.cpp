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
        .Field("Spring", &BoneSphere::Spring)
        .Field("Damper", &BoneSphere::Damper)
        .Field("Shape", &BoneSphere::Shape)
        .Field("ColliderSize", &BoneSphere::ColliderSize)
        .Field("RigidbodyMass", &BoneSphere::RigidbodyMass)
        .Field("LineTemplate", &BoneSphere::LineTemplate)
        .Field("ViewLines", &BoneSphere::ViewLines);
}

namespace {
// The centre is heavier than the points and small, whatever the component's own settings say.
constexpr float kRootRadius = 0.005f;
constexpr float kRootMass = 10;
}  // namespace

void BoneSphere::OnFirstFrame() {
    const std::array<std::pair<const char*, SceneObject*>, 7> points{{{"root", root.get()},
                                                                      {"x", x.get()},
                                                                      {"x2", x2.get()},
                                                                      {"y", y.get()},
                                                                      {"y2", y2.get()},
                                                                      {"z", z.get()},
                                                                      {"z2", z2.get()}}};
    for (const auto& [name, point] : points) {
        if (!point) {
            scene().log.Error(object().Path() + ": BoneSphere has no point " + name + ", nothing built");
            return;
        }
    }
    Softbody::Init(Shape, ColliderSize, RigidbodyMass, Spring, Damper, Freeze::Rotation, LineTemplate.get(), ViewLines);
    Softbody::AddCollider(*root, Softbody::ColliderShape::Sphere, kRootRadius, kRootMass);
    for (std::size_t i = 1; i < points.size(); ++i) Softbody::AddCollider(*points[i].second);
    for (std::size_t i = 1; i < points.size(); ++i) Softbody::AddSpring(*points[i].second, *root);
}

}  // namespace game
