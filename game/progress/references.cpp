#include "game/progress/references.h"

#include "engine/data/registry.h"

namespace game {

islet::Ref<References> References::Instance;

ISLET_REGISTER(References) {}

void References::OnWake() { Instance = this; }

}  // namespace game
