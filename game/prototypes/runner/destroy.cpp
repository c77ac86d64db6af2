/*
 * Schedules the removal of its own object once, with the delay that time holds on the first frame.
 */
#include "game/prototypes/runner/destroy.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(Destroy) {
    type.Field("time", &Destroy::time);
}

void Destroy::OnFirstFrame() {
    scene().Remove(object(), time);
}

}  // namespace game
