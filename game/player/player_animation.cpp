/*
 * Passes a bool on to the "Run" parameter of the referenced animation controller, doing nothing
 * while that reference is empty.
 */
#include "game/player/player_animation.h"

#include "engine/data/registry.h"
#include "engine/present/animation_controller.h"

namespace game {

using namespace islet;

ISLET_REGISTER(PlayerAnimation) { type.Field("anim", &PlayerAnimation::anim).Op("Run", &PlayerAnimation::Run); }

void PlayerAnimation::Run(bool run) {
    if (AnimationController* controller = anim.get()) controller->SetBool("Run", run);
}

}  // namespace game
