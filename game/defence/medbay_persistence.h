#pragma once
// MedbayLoad: on a medbay slot; when it is enabled and the store remembers the
// medbay as bought ("Medbay" + id), the slot is unlocked without payment.
// MedbaySave: on the built medbay; marks it bought the first time it is enabled.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class BuildingHandler;

class MedbayLoad : public islet::Component {
    ISLET_COMPONENT(MedbayLoad)
public:
    int id = 0;
    islet::Ref<BuildingHandler> buildingHandler;

    void OnEnable() override;
};

class MedbaySave : public islet::Component {
    ISLET_COMPONENT(MedbaySave)
public:
    islet::Ref<MedbayLoad> load;

    void OnEnable() override;
};

}  // namespace game
