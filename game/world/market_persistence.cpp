/*
 * Both components build the same key from the MarketLoad's id, so the mark left when the built
 * market is enabled is the one the slot looks up when it is enabled itself.
 */
#include "game/world/market_persistence.h"

#include "engine/data/registry.h"
#include "game/progress/pref_keys.h"
#include "game/world/building_handler.h"
#include "game/world/ownership_marker.h"

namespace game {

ISLET_REGISTER(MarketLoad) { type.Field("id", &MarketLoad::id).Field("buildingHandler", &MarketLoad::buildingHandler); }

ISLET_REGISTER(MarketSave) { type.Field("load", &MarketSave::load); }

void MarketLoad::OnEnable() { RestoreIfOwned(scene(), prefkey::Keyed(prefkey::marketUnlocked, id), buildingHandler.get()); }

void MarketSave::OnEnable() {
    if (load) MarkOwned(scene(), prefkey::Keyed(prefkey::marketUnlocked, load->id), load->id);
}

}  // namespace game
