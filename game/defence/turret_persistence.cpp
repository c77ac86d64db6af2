#include "game/defence/turret_persistence.h"

#include <limits>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"
#include "game/common/stored_values.h"
#include "game/common/upgrade_restore.h"

namespace game {

ISLET_REGISTER(TurretLoad) {
    type.Base<OwnershipLoad>().Field("upgradeHandler", &TurretLoad::upgradeHandler);
}
ISLET_REGISTER(TurretSave) {
    type.Base<OwnershipSave>();
}

void TurretLoad::OnEnable() {
    RestoreIfOwned();
    const std::string levelKey = prefkey::Keyed(prefkey::turretUpgrade, id);
    if (!islet::Prefs::Of(scene()).HasKey(levelKey)) return;
    // The upgrade component sits on the built turret, in a later folder.
    auto* upgrade = dynamic_cast<RestorableUpgrade*>(upgradeHandler.object());
    if (!upgrade) return;
    // Every upgrade writes at least 1 (level 2).
    upgrade->RestoreTurretUpgrade(ReadStoredInt(scene(), levelKey, 1, 1, std::numeric_limits<int>::max() - 1));
}

}  // namespace game
