#include "game/slimes/slime_farm_load.h"

#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(SlimeFarmLoad) { type.Field("id", &SlimeFarmLoad::id); }

}  // namespace game
