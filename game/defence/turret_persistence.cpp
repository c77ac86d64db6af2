#include "game/defence/turret_persistence.h"

#include "engine/data/registry.h"
#include "game/common/pref_keys.h"

namespace game {

ISLET_REGISTER(TurretLoad) {
    type.Base<OwnershipLoad>();
}
ISLET_REGISTER(TurretSave) {
    type.Base<OwnershipSave>();
}

const char* TurretLoad::KeyPrefix() const {
    return prefkey::turret;
}

}  // namespace game
