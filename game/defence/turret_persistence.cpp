#include "game/defence/turret_persistence.h"

#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(TurretLoad) {
    type.Base<OwnershipLoad>();
}
ISLET_REGISTER(TurretSave) {
    type.Base<OwnershipSave>();
}

}  // namespace game
