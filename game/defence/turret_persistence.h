#pragma once
// TurretLoad: on a turret slot; when it is enabled and the store remembers the
// turret as bought ("Turret" + id), the slot is unlocked without payment.
// TurretSave: on the built turret; marks it bought the first time it is enabled.

#include "game/common/ownership.h"

namespace game {

class TurretLoad : public OwnershipLoad {
    ISLET_COMPONENT(TurretLoad)
public:
    const char* KeyPrefix() const override;
    void OnEnable() override { RestoreIfOwned(); }
};

class TurretSave : public OwnershipSave {
    ISLET_COMPONENT(TurretSave)
public:
    void OnEnable() override { MarkOwned(); }
};

}  // namespace game
