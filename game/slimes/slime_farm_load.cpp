#include "game/slimes/slime_farm_load.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"
#include "game/common/pref_keys.h"
#include "game/slimes/slime_farm_handler.h"

namespace game {

using islet::Prefs;

ISLET_REGISTER(SlimeFarmLoad) {
    type.Base<OwnershipLoad>().Field("farmHandler", &SlimeFarmLoad::farmHandler);
}

ISLET_REGISTER(SlimeFarmSave) {
    type.Base<OwnershipSave>();
}

const char* SlimeFarmLoad::KeyPrefix() const {
    return prefkey::slimeFarm;
}

void SlimeFarmLoad::OnFirstFrame() {
    RestoreIfOwned();
    // The upgrade level is restored by the farm's upgrade component once farms can be upgraded.
    if (Prefs::Of(scene()).HasKey(prefkey::Keyed(prefkey::slimesInFarm, id))) StartRoutine(PutSlimeInFarm());
}

islet::Routine SlimeFarmLoad::PutSlimeInFarm() {
    co_await islet::Seconds(0.3);
    std::string key = prefkey::Keyed(prefkey::slimesInFarm, id);
    for (int i = 0; i < Prefs::Of(scene()).GetInt(key); ++i)
        if (farmHandler) farmHandler->LoadSlimeInFarm(1);
}

}  // namespace game
