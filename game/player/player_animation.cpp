#include "game/player/player_animation.h"

#include "engine/data/registry.h"

namespace game {

using namespace islet;

ISLET_REGISTER(PlayerAnimation) { type.Op("Run", &PlayerAnimation::Run); }

void PlayerAnimation::Run(bool run) { (void)run; }

}  // namespace game
