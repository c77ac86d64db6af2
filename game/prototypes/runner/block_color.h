#pragma once
// BlockColor: the runner's three block colours and none; a colour indexes the
// registry's colour materials and the goal arrays.

#include "engine/data/registry.h"

namespace game {

enum class BlockColor { Nil = -1, Red = 0, Green = 1, Blue = 2 };
ISLET_ENUM(BlockColor, {"Nil", -1}, {"Red", 0}, {"Green", 1}, {"Blue", 2})

}  // namespace game
