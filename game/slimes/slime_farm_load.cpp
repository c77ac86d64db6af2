/*
 * Brings a farm back at scene start from the prefs stored under its id. SlimeFarmLoad hands the
 * purchase key and the slot's building to RestoreIfOwned, then starts a routine that refills the
 * pen through the farm handler. SlimeFarmSave passes the same key to MarkOwned, so both sides must
 * build it from the same id.
 */
#include "game/slimes/slime_farm_load.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"
#include "game/progress/pref_keys.h"
#include "game/slimes/slime_farm_handler.h"
#include "game/world/building_handler.h"
#include "game/world/ownership_marker.h"

namespace game {

using islet::Prefs;

ISLET_REGISTER(SlimeFarmLoad) {
    type.Field("id", &SlimeFarmLoad::id)
        .Field("buildingHandler", &SlimeFarmLoad::buildingHandler)
        .Field("farmHandler", &SlimeFarmLoad::farmHandler);
}

ISLET_REGISTER(SlimeFarmSave) { type.Field("load", &SlimeFarmSave::load); }

void SlimeFarmLoad::OnFirstFrame() {
    RestoreIfOwned(scene(), prefkey::Keyed(prefkey::slimeFarm, id), buildingHandler.get());
    // The upgrade level is restored by the farm's upgrade component once farms can be upgraded.
    if (Prefs::Of(scene()).HasKey(prefkey::Keyed(prefkey::slimesInFarm, id))) StartRoutine(PutSlimeInFarm());
}

islet::Routine SlimeFarmLoad::PutSlimeInFarm() {
    co_await islet::Seconds(0.3);
    std::string key = prefkey::Keyed(prefkey::slimesInFarm, id);
    // The stored count is read again before each slime, so a change of the key during the loop
    // moves its end.
    for (int i = 0; i < Prefs::Of(scene()).GetInt(key); ++i)
        if (farmHandler) farmHandler->LoadSlimeInFarm(1);
}

void SlimeFarmSave::OnFirstFrame() {
    if (load) MarkOwned(scene(), prefkey::Keyed(prefkey::slimeFarm, load->id), load->id);
}

}  // namespace game
