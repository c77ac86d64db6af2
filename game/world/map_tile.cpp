/*
 * Restores an owned tile by running its handler's Buy shortly after the first frame, and marks a
 * tile as owned when its floor is enabled. Both sides build the prefs key from the same prefix and
 * tileID, so each tile needs an ID of its own.
 */
#include "game/world/map_tile.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"
#include "game/common/ownership.h"
#include "game/common/pref_keys.h"
#include "game/world/tile_bying_handler.h"

namespace game {

using islet::Prefs;

ISLET_REGISTER(MapTile) {
    type.Field("tileID", &MapTile::tileID).Field("tileHandler", &MapTile::tileHandler).Field("anim", &MapTile::anim);
}

ISLET_REGISTER(SaveMapTile) {
    type.Field("mapTile", &SaveMapTile::mapTile);
}

void MapTile::OnFirstFrame() {
    StartRoutine(UnlockMap());
}

islet::Routine MapTile::UnlockMap() {
    co_await islet::Seconds(0.1);
    // Only the presence of the key counts, not the value stored under it.
    if (!Prefs::Of(scene()).HasKey(prefkey::Keyed(prefkey::mapTile, tileID))) co_return;
    if (anim) anim->SetEnabled(false);
    if (tileHandler) tileHandler->Buy();
}

void SaveMapTile::OnEnable() {
    if (mapTile) MarkOwned(scene(), prefkey::Keyed(prefkey::mapTile, mapTile->tileID), mapTile->tileID);
}

}  // namespace game
