#pragma once
// MarketLoad: on a market slot; when it is enabled and the store remembers the
// market as bought ("MarketUnlocked" + id), the slot is unlocked without payment.
// MarketSave: on the built market; marks it bought the first time it is enabled.

#include "game/common/ownership.h"
#include "game/common/pref_keys.h"

namespace game {

class MarketLoad : public OwnershipLoadWhenEnabled<prefkey::marketUnlocked> {
    ISLET_COMPONENT(MarketLoad)
};

class MarketSave : public OwnershipSaveWhenEnabled {
    ISLET_COMPONENT(MarketSave)
};

}  // namespace game
