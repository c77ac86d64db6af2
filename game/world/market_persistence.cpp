#include "game/world/market_persistence.h"

#include "engine/data/registry.h"
#include "game/common/pref_keys.h"

namespace game {

ISLET_REGISTER(MarketLoad) {
    type.Base<OwnershipLoad>();
}
ISLET_REGISTER(MarketSave) {
    type.Base<OwnershipSave>();
}

const char* MarketLoad::KeyPrefix() const {
    return prefkey::marketUnlocked;
}

}  // namespace game
