/*
 * Defines the death event shared by all instances and registers the health fields for scene data
 * to set.
 */
#include "game/defence/player_hp.h"

#include "engine/data/registry.h"

namespace game {

PlayerHP::GameDelegate PlayerHP::OnPlayerDied;

ISLET_REGISTER(PlayerHP) {
    type.Field("maxHealth", &PlayerHP::maxHealth)
        .Field("currentHealth", &PlayerHP::currentHealth)
        .Field("healthUI", &PlayerHP::healthUI)
        .Field("isDead", &PlayerHP::isDead);
}

}  // namespace game
