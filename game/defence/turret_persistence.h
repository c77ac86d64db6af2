#pragma once
// TurretLoad: on a turret slot; when it is enabled and the store remembers the
// turret as bought ("Turret" + id), the slot is unlocked without payment.
// TurretSave: on the built turret; marks it bought the first time it is enabled.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class BuildingHandler;

class TurretLoad : public islet::Component {
    ISLET_COMPONENT(TurretLoad)
public:
    int id = 0;
    islet::Ref<BuildingHandler> buildingHandler;

    void OnEnable() override;
};

class TurretSave : public islet::Component {
    ISLET_COMPONENT(TurretSave)
public:
    islet::Ref<TurretLoad> load;

    void OnEnable() override;
};

}  // namespace game
