/*
 * Turns contact between owned land and a tile's trigger volume into an offer: a "Walkable"
 * collider that overlaps far enough along one side makes the sale handler on the parent object
 * show its price. Height plays no part in either geometry test.
 */
#include "game/world/tile_buyable_handler.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "game/world/tile_bying_handler.h"

namespace game {

ISLET_REGISTER(TileBuyableHandler) {}

bool TileBuyableHandler::SharesASideWith(const islet::Bounds& land) const {
    const auto* volume = GetComponent<islet::Collider>();
    if (!volume) return true;
    const islet::Bounds own = volume->WorldBounds();
    // A negative component is a gap. With extents of 5, an overlap of 1 by 10 passes through z,
    // while a corner overlap of 1 by 1 fails both.
    const islet::Vec3 overlap = glm::min(own.max(), land.max()) - glm::max(own.min(), land.min());
    return overlap.x > own.extents.x || overlap.z > own.extents.z;
}

bool TileBuyableHandler::FacesASide(const islet::Vec3& point) const {
    const auto* volume = GetComponent<islet::Collider>();
    if (!volume) return true;
    const islet::Bounds own = volume->WorldBounds();
    const islet::Vec3 offset = glm::abs(point - own.center);
    return offset.x <= own.extents.x || offset.z <= own.extents.z;
}

void TileBuyableHandler::OnTriggerEnter(const islet::Collider& other) {
    if (other.layer() != scene().LayerIndex("Walkable")) return;
    if (!SharesASideWith(other.WorldBounds())) return;
    islet::SceneObject* parent = object().parent();
    if (!parent) return;
    if (auto* handler = parent->GetComponent<TileByingHandler>()) handler->EnableBuying();
}

}  // namespace game
