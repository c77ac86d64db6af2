#pragma once
// TurretLoad: on a turret slot; when it is enabled and the store remembers the
// turret as bought ("Turret" + id), the slot is unlocked without payment.
// TurretSave: on the built turret; marks it bought the first time it is enabled.

#include "game/common/ownership.h"
#include "game/common/pref_keys.h"

namespace game {

class TurretLoad : public OwnershipLoadWhenEnabled<prefkey::turret> {
    ISLET_COMPONENT(TurretLoad)
};

class TurretSave : public OwnershipSaveWhenEnabled {
    ISLET_COMPONENT(TurretSave)
};

}  // namespace game
