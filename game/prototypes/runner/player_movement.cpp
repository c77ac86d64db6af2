/*
 * Splits movement between two callbacks: OnFrame stores the input in move, and OnPhysicsStep
 * spends it, so several steps within one frame reuse the same input. At speed 2, full input and a
 * 0.02 s step, the object moves 0.04 units.
 */
#include "game/prototypes/runner/player_movement.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"

namespace game {

using namespace islet;

ISLET_REGISTER(PlayerMovement) {
    type.Field("speed", &PlayerMovement::speed).Field("move", &PlayerMovement::move);
}

void PlayerMovement::OnFrame() {
    const Input& input = Input::Of(scene());
    move.x = input.GetAxis("Horizontal");
    move.z = input.GetAxis("Vertical");
}

void PlayerMovement::OnPhysicsStep() {
    transform().Translate(transform().TransformDirection(move * scene().time.fixedDeltaTime * speed));
}

}  // namespace game
