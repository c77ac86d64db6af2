/*
 * Checks the object's height every frame and removes the object once it is below the limit;
 * exactly -10 still stays.
 */
#include "game/prototypes/runner/destroy_when_falling.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(DestroyWhenFalling) {}

namespace {
constexpr float kFallHeight = -10;
}

void DestroyWhenFalling::OnFrame() {
    if (transform().position().y < kFallHeight) scene().Remove(object());
}

}  // namespace game
