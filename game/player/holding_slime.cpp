/*
 * Registers the icosphere reference so that scene data can fill it.
 */
#include "game/player/holding_slime.h"

#include "engine/data/registry.h"
#include "engine/present/renderer.h"

namespace game {

ISLET_REGISTER(HoldingSlime) {
    type.Field("icosphere", &HoldingSlime::icosphere);
}

}  // namespace game
