/*
 * Polls a referenced sphere and credits the shared slime count when it disappears. A reference
 * that was set but now reads as absent is the signal, so the sphere need not call anything.
 */
#include "game/prototypes/runner/collect.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "game/common/score_system.h"

namespace game {

ISLET_REGISTER(Collect) {
    type.Field("icoSphere", &Collect::icoSphere);
}

namespace {
constexpr float kRemoveDelay = 2;
}

void Collect::OnFrame() {
    // A sphere never set was never collected.
    if (!icoSphere.isSet() || icoSphere) return;
    scene().log.Info("plusONe");
    ScoreSystem::slimeScore += 1;
    scene().Remove(object(), kRemoveDelay);
}

}  // namespace game
