/*
 * Writes the fixed x back over the object's world position; a mover running later in the frame can
 * still shift it until the next OnFrame.
 */
#include "game/prototypes/runner/position_clamp.h"

#include "engine/core/transform.h"
#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(PositionClamp) {
    type.Field("x", &PositionClamp::x);
}

void PositionClamp::OnFrame() {
    islet::Vec3 position = transform().position();
    transform().SetPosition(islet::Vec3(x, position.y, position.z));
}

}  // namespace game
