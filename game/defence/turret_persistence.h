#pragma once
// TurretLoad: on a turret slot; when it is enabled and the store remembers the
// turret as bought ("Turret" + id), the slot is unlocked without payment, and
// a stored upgrade level ("TurretUpgrade" + id) is brought back.
// TurretSave: on the built turret; marks it bought the first time it is enabled.

#include "engine/core/ref.h"
#include "game/common/ownership.h"
#include "game/common/pref_keys.h"

namespace game {

class UpgradeHandler;

class TurretLoad : public OwnershipLoadWhenEnabled<prefkey::turret> {
    ISLET_COMPONENT(TurretLoad)
public:
    islet::Ref<UpgradeHandler> upgradeHandler;  // on the built turret

    void OnEnable() override;
};

class TurretSave : public OwnershipSaveWhenEnabled {
    ISLET_COMPONENT(TurretSave)
};

}  // namespace game
