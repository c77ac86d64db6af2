/*
 * Registers the two market persistence components, each under its ownership base type.
 */
#include "game/world/market_persistence.h"

#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(MarketLoad) {
    type.Base<OwnershipLoad>();
}
ISLET_REGISTER(MarketSave) {
    type.Base<OwnershipSave>();
}

}  // namespace game
