/*
 * Filters trigger contacts by layer and hands the accepted ones to the TileByingHandler on the
 * parent object, which shows its price only while that object is active.
 */
#include "game/world/tile_buyable_handler.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "game/world/tile_bying_handler.h"

namespace game {

ISLET_REGISTER(TileBuyableHandler) {}

void TileBuyableHandler::OnTriggerEnter(const islet::Collider& other) {
    if (other.layer() != scene().LayerIndex("Walkable")) return;
    islet::SceneObject* parent = object().parent();
    if (!parent) return;
    if (auto* handler = parent->GetComponent<TileByingHandler>()) handler->EnableBuying();
}

}  // namespace game
