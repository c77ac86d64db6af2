#pragma once
// A headless game without an input script goes past its menu the way a new
// player would: it continues the stored game when the menu offers that, and
// starts a new game otherwise. The menu is found by its component type's name
// through the registry, so this knows no game code.

#include <string>

#include "engine/core/scene.h"

namespace islet::app {

// Presses the menu's choice now (its scene loads at the end of the next frame); what it pressed, as a line
// for the player, or empty when the scene has no menu. Call after the menu's first frame, when it has
// decided whether a stored game can be continued.
std::string StartFromMenu(Scene& scene);

}  // namespace islet::app
