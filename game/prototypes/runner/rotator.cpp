/*
 * Each frame turns the object by speed times the frame time, so the rate is independent of frame
 * rate.
 */
#include "game/prototypes/runner/rotator.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(Rotator) {
    type.Field("speed", &Rotator::speed);
}

void Rotator::OnFrame() {
    transform().Rotate(islet::Vec3(0, speed * scene().time.deltaTime, 0));
}

}  // namespace game
