/*
 * Ownership rests on a key's presence, not its value, so an id of 0 counts and marking twice
 * changes nothing.
 */
#include "game/world/ownership_marker.h"

#include "engine/prefs/prefs.h"
#include "game/world/building_handler.h"

namespace game {

void MarkOwned(islet::Scene& scene, const std::string& key, int id) {
    auto& prefs = islet::Prefs::Of(scene);
    if (!prefs.HasKey(key)) prefs.SetInt(key, id);
}

void RestoreIfOwned(islet::Scene& scene, const std::string& key, BuildingHandler* slot) {
    if (slot && islet::Prefs::Of(scene).HasKey(key)) slot->Load();
}

}  // namespace game
