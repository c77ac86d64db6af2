#include "game/slimes/slime_farm_load.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"
#include "game/common/pref_keys.h"
#include "game/common/stored_values.h"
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
    SlimeFarmHandler* farm = farmHandler.get();
    if (!farm) co_return;
    const std::string key = prefkey::Keyed(prefkey::slimesInFarm, id);
    const int stored = ReadStoredInt(scene(), key, 0);
    // Every kept slime is a body in the pen: a damaged count must not fill the island with them.
    const int room = std::max(0, farm->slimeCapacity - farm->slimeInBarnCount);
    if (stored > room)
        scene().log.Warning(fmt::format("{} holds {} slimes, more than the farm's room for {}; {} are loaded", key,
                                        stored, room, room));
    for (int i = 0; i < std::min(stored, room); ++i) farm->LoadSlimeInFarm(1);
}

}  // namespace game
