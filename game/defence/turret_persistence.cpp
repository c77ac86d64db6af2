/*
 * Keeps a turret bought: enabling the built one marks its key, and enabling its slot later looks
 * up the same key to unlock it.
 */
#include "game/defence/turret_persistence.h"

#include "engine/data/registry.h"
#include "game/progress/pref_keys.h"
#include "game/world/building_handler.h"
#include "game/world/ownership_marker.h"

namespace game {

ISLET_REGISTER(TurretLoad) { type.Field("id", &TurretLoad::id).Field("buildingHandler", &TurretLoad::buildingHandler); }

ISLET_REGISTER(TurretSave) { type.Field("load", &TurretSave::load); }

void TurretLoad::OnEnable() { RestoreIfOwned(scene(), prefkey::Keyed(prefkey::turret, id), buildingHandler.get()); }

// Uses the slot's id so both keys match; without a slot nothing is marked.
void TurretSave::OnEnable() {
    if (load) MarkOwned(scene(), prefkey::Keyed(prefkey::turret, load->id), load->id);
}

}  // namespace game
