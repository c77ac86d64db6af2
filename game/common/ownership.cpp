/*
 * Remembers a bought building by the mere presence of a preference key. MarkOwned writes the key
 * that OwnedKey builds from prefix and id; RestoreIfOwned looks for the same key at a later start
 * and unlocks the slot through OwnableSlot.
 */
#include "game/common/ownership.h"

#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"
#include "game/common/pref_keys.h"

namespace game {

ISLET_REGISTER(OwnershipLoad) {
    type.Field("id", &OwnershipLoad::id).Field("buildingHandler", &OwnershipLoad::buildingHandler);
}

ISLET_REGISTER(OwnershipSave) {
    type.Field("load", &OwnershipSave::load);
}

std::string OwnershipLoad::OwnedKey() const {
    return prefkey::Keyed(KeyPrefix(), id);
}

void OwnershipLoad::RestoreIfOwned() {
    // The slot's class lives in a later folder; the unlock is reached through its interface.
    auto* slot = dynamic_cast<OwnableSlot*>(buildingHandler.object());
    if (slot && islet::Prefs::Of(scene()).HasKey(OwnedKey())) slot->Load();
}

void OwnershipSave::MarkOwned() {
    if (OwnershipLoad* owner = load.get()) game::MarkOwned(scene(), owner->OwnedKey(), owner->id);
}

// Owned means that the key exists, whatever it holds, so a building with id 0 counts too.
void MarkOwned(islet::Scene& scene, const std::string& key, int id) {
    auto& prefs = islet::Prefs::Of(scene);
    if (!prefs.HasKey(key)) prefs.SetInt(key, id);
}

}  // namespace game
