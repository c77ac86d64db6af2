/*
 * Turns the object toward its target each frame, keeping y as up.
 */
#include "game/progress/look_at.h"

#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(LookAt) { type.Field("target", &LookAt::target); }

void LookAt::OnFrame() {
    if (target) transform().LookAt(target->position(), islet::Vec3(0, 1, 0));
}

}  // namespace game
