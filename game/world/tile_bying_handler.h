#pragma once
// TileByingHandler: the sale of one map tile. Standing on its purchase area
// with enough gold drains the price from the ledger frame by frame; at zero
// the tile's floor switches on and its neighbours go on offer.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/routine/routine.h"
#include "engine/ui/text_label.h"

namespace game {

class MapTile;

class TileByingHandler : public islet::Component {
    ISLET_COMPONENT(TileByingHandler)
public:
    int tilePrice = 0;
    islet::Ref<islet::SceneObject> price;
    islet::Ref<islet::SceneObject> priceParent;
    float speed = 0;
    islet::Ref<islet::SceneObject> floorObject;
    islet::Ref<islet::SceneObject> currentTileCollider;
    bool firstBuyableTile = false;
    islet::Ref<islet::Transform> trans;
    islet::Ref<islet::WorldText> priceText;
    bool isBuying = false;
    std::vector<islet::Ref<islet::SceneObject>> neighbourTileColliders;

    // Puts the tile on offer, unless it is owned (its handler object is off).
    void EnableBuying();
    // Makes the tile owned (at the end of a purchase, or without payment at a restore).
    void Buy();
    // Switches off the "Col" objects of the neighbouring tiles that still stand.
    void EnableNeighbouringBuy();
    // True when the player is strictly less than 10 units from trans.
    bool IsPlayerClose();
    // True unless the player stands off a corner of the tile, where no side of land leads onto it (the
    // purchase area reaches there too); true when the tile has no offer volume to tell.
    bool IsPlayerAcrossASide();
    islet::Routine BuyTile();

    void OnFirstFrame() override;
    void OnTriggerEnter(const islet::Collider& other) override;
    void OnTriggerLeave(const islet::Collider& other) override;

private:
    // The key that keeps an unfinished purchase's remaining price, or empty without a MapTile.
    std::string RemainingPriceKey();
    void StoreRemainingPrice();
    void ShowPrice();
    islet::Ref<MapTile> mapTile_;
};

}  // namespace game
