/*
 * Runs in the late update, so world angles (10, 20, 30) become local angles (10, 20, 0).
 */
#include "game/prototypes/softbody/rope.h"

#include "engine/core/transform.h"
#include "engine/data/registry.h"

namespace game {

using namespace islet;

ISLET_REGISTER(Rope) {}

void Rope::OnLateFrame() {
    Vec3 angles = transform().eulerAngles();
    transform().localRotation = EulerToQuat(Vec3(angles.x, angles.y, 0));
}

}  // namespace game
