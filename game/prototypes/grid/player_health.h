#pragma once
// The player's health as this prototype reaches it: the main game's
// PlayerHP, found and read by its registered name, since a prototype stands
// on the engine and the game's bottom folder alone.

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace game::player_health {

// The PlayerHP on an object, or nullptr.
islet::Component* Find(islet::SceneObject& holder);
// Its currentHealth; 0 when it has none.
int Current(islet::Component& health);
// Sets its currentHealth; nothing when it has none.
void SetCurrent(islet::Component& health, int value);
// Its "Heal" operation with heal when it has one; otherwise the same rule on its fields: nothing at or
// above maxHealth, and below it heal is added with no upper clamp.
void Heal(islet::Component& health, int heal);

}  // namespace game::player_health
