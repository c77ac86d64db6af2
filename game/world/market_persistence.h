#pragma once
// MarketLoad: on a market slot; when it is enabled and the store remembers the
// market as bought ("MarketUnlocked" + id), the slot is unlocked without payment.
// MarketSave: on the built market; marks it bought the first time it is enabled.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class BuildingHandler;

class MarketLoad : public islet::Component {
    ISLET_COMPONENT(MarketLoad)
public:
    int id = 0;
    islet::Ref<BuildingHandler> buildingHandler;

    void OnEnable() override;
};

class MarketSave : public islet::Component {
    ISLET_COMPONENT(MarketSave)
public:
    islet::Ref<MarketLoad> load;

    void OnEnable() override;
};

}  // namespace game
