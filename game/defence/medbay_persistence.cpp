/*
 * Keeps a medbay bought: enabling the built one marks its key, and enabling its slot later looks
 * up the same key to unlock it.
 */
#include "game/defence/medbay_persistence.h"

#include "engine/data/registry.h"
#include "game/progress/pref_keys.h"
#include "game/world/building_handler.h"
#include "game/world/ownership_marker.h"

namespace game {

ISLET_REGISTER(MedbayLoad) { type.Field("id", &MedbayLoad::id).Field("buildingHandler", &MedbayLoad::buildingHandler); }

ISLET_REGISTER(MedbaySave) { type.Field("load", &MedbaySave::load); }

void MedbayLoad::OnEnable() { RestoreIfOwned(scene(), prefkey::Keyed(prefkey::medbay, id), buildingHandler.get()); }

void MedbaySave::OnEnable() {
    // Uses the slot's id so both keys match; without a slot nothing is marked.
    if (load) MarkOwned(scene(), prefkey::Keyed(prefkey::medbay, load->id), load->id);
}

}  // namespace game
