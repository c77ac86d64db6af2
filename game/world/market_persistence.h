#pragma once
// MarketLoad: on a market slot; when it is enabled and the store remembers the
// market as bought ("MarketUnlocked" + id), the slot is unlocked without payment.
// MarketSave: on the built market; marks it bought the first time it is enabled.

#include "game/common/ownership.h"

namespace game {

class MarketLoad : public OwnershipLoad {
    ISLET_COMPONENT(MarketLoad)
public:
    const char* KeyPrefix() const override;
    void OnEnable() override { RestoreIfOwned(); }
};

class MarketSave : public OwnershipSave {
    ISLET_COMPONENT(MarketSave)
public:
    void OnEnable() override { MarkOwned(); }
};

}  // namespace game
