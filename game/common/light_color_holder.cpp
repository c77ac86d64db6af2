#include "game/common/light_color_holder.h"

namespace game {

// Out of line, so the interface's type information lives once, in this library.
LightColorHolder::~LightColorHolder() = default;

}  // namespace game
