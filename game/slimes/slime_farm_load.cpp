/*
 * Brings a farm back from integer preferences whose keys carry the farm's id. The first frame
 * restores ownership, then level and capacity, and last starts a delayed routine for the slimes.
 * That routine reads the farm's capacity only after its wait, so whatever capacity is in place by
 * then decides how many slimes return.
 */
#include "game/slimes/slime_farm_load.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"
#include "game/common/pref_keys.h"
#include "game/common/saturating.h"
#include "game/common/stored_values.h"
#include "game/common/upgrade_restore.h"
#include "game/slimes/slime_farm_handler.h"

namespace game {

using islet::Prefs;

ISLET_REGISTER(SlimeFarmLoad) {
    type.Base<OwnershipLoad>()
        .Field("upgradeHandler", &SlimeFarmLoad::upgradeHandler)
        .Field("farmHandler", &SlimeFarmLoad::farmHandler);
}

ISLET_REGISTER(SlimeFarmSave) {
    type.Base<OwnershipSave>();
}

const char* SlimeFarmLoad::KeyPrefix() const {
    return prefkey::slimeFarm;
}

void SlimeFarmLoad::OnFirstFrame() {
    RestoreIfOwned();
    RestoreUpgrade();
    if (Prefs::Of(scene()).HasKey(prefkey::Keyed(prefkey::slimesInFarm, id))) StartRoutine(PutSlimeInFarm());
}

// The stored number is one below the level, so the upper limit of max - 1 lets a reader add one
// without overflow.
void SlimeFarmLoad::RestoreUpgrade() {
    const std::string levelKey = prefkey::Keyed(prefkey::slimeFarmUpgrade, id);
    auto& prefs = Prefs::Of(scene());
    if (!prefs.HasKey(levelKey)) return;
    // The upgrade component sits on the farm, in a later folder.
    auto* upgrade = dynamic_cast<RestorableUpgrade*>(upgradeHandler.object());
    if (!upgrade) return;
    // Every upgrade writes at least level 2 (a stored 1); farms take upgrades up to capacity 8, so no
    // play stores a capacity above 10.
    const int storedLevel = ReadStoredInt(scene(), levelKey, 1, 1, std::numeric_limits<int>::max() - 1);
    constexpr int kMostCapacity = 10;
    int capacity = 0;
    const std::string ownKey = prefkey::Keyed(prefkey::slimeCapacity, id);
    if (prefs.HasKey(ownKey)) {
        capacity = ReadStoredInt(scene(), ownKey, 0, 0, kMostCapacity);
    } else if (prefs.HasKey(prefkey::slimeCapacity)) {
        capacity = ReadStoredInt(scene(), prefkey::slimeCapacity, 0, 0, kMostCapacity);
    } else if (const SlimeFarmHandler* farm = farmHandler.get()) {
        // Each stored step adds 2 to the scene's value: 4 with a stored 2 gives 8, while a stored
        // 5 would give 14 and is cut to 10. A scene value above 10 is kept as it is. Widening to
        // 64 bits keeps the doubling from overflowing.
        capacity = std::min(SaturatingAdd(farm->slimeCapacity, 2 * static_cast<std::int64_t>(storedLevel)),
                            std::max(kMostCapacity, farm->slimeCapacity));
    }
    upgrade->RestoreFarmUpgrade(storedLevel, capacity);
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
    // Both limits were fixed before the loop, so changes to the farm's count while loading do not
    // shorten it. A capacity of 6 with 1 slime inside leaves room for 5 of 9 stored.
    for (int i = 0; i < std::min(stored, room); ++i) farm->LoadSlimeInFarm(1);
}

}  // namespace game
