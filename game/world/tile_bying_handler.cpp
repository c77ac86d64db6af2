/*
 * Runs the sale of a tile from offer to ownership. At the first frame it restores an unfinished
 * remainder. A player entering the trigger then starts a routine that lowers tilePrice, takes the
 * same amount from the ledger and stores what is left. Leaving the trigger stops the routine, and
 * tilePrice keeps the remainder for the next visit. At zero, Buy switches the floor on and the
 * sale objects off.
 */
#include "game/world/tile_bying_handler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs.h"
#include "game/common/game_manager.h"
#include "game/common/pref_keys.h"
#include "game/common/score_handler.h"
#include "game/common/stored_values.h"
#include "game/defence/player_hp.h"
#include "game/world/map_tile.h"
#include "game/world/tile_buyable_handler.h"

namespace game {

using islet::Prefs;

ISLET_REGISTER(TileByingHandler) {
    type.Field("tilePrice", &TileByingHandler::tilePrice)
        .Field("price", &TileByingHandler::price)
        .Field("priceParent", &TileByingHandler::priceParent)
        .Field("speed", &TileByingHandler::speed)
        .Field("floorObject", &TileByingHandler::floorObject)
        .Field("currentTileCollider", &TileByingHandler::currentTileCollider)
        .Field("firstBuyableTile", &TileByingHandler::firstBuyableTile)
        .Field("trans", &TileByingHandler::trans)
        .Field("priceText", &TileByingHandler::priceText)
        .Field("isBuying", &TileByingHandler::isBuying)
        .Field("neighbourTileColliders", &TileByingHandler::neighbourTileColliders)
        .Op("EnableBuying", &TileByingHandler::EnableBuying)
        .Op("Buy", &TileByingHandler::Buy)
        .Op("EnableNeighbouringBuy", &TileByingHandler::EnableNeighbouringBuy);
}

namespace {

// The tile root of a "Col" object or a handler object: its parent's parent, or its parent.
islet::SceneObject* GrandParent(islet::SceneObject& object) {
    islet::SceneObject* parent = object.parent();
    return parent ? parent->parent() : nullptr;
}

}  // namespace

// The order matters: the text is looked up and the remainder read before ShowPrice, which would
// otherwise show nothing or the full price.
void TileByingHandler::OnFirstFrame() {
    if (price) priceText = price->GetComponent<islet::WorldText>();
    // The tile's MapTile names the keys of this tile.
    if (islet::SceneObject* root = object().parent()) {
        for (MapTile* tile : root->GetComponentsInChildren<MapTile>(true))
            if (tile->tileHandler.get() == this) mapTile_ = tile;
    }
    // An unfinished purchase resumes from its stored remainder until the tile is owned.
    if (mapTile_) {
        auto& prefs = Prefs::Of(scene());
        std::string owned = prefkey::Keyed(prefkey::mapTile, mapTile_->tileID);
        std::string remaining = RemainingPriceKey();
        // A remainder is never more than the price it is left of, nor below nothing.
        if (!prefs.HasKey(owned) && prefs.HasKey(remaining))
            tilePrice = ReadStoredInt(scene(), remaining, tilePrice, 0, std::max(0, tilePrice));
    }
    ShowPrice();
    if (firstBuyableTile && priceParent) priceParent->SetActive(true);
}

void TileByingHandler::EnableBuying() {
    // Buy switches this object off, so land that touches an owned tile later cannot bring its
    // price back.
    if (object().activeInHierarchy() && priceParent) priceParent->SetActive(true);
}

void TileByingHandler::Buy() {
    if (floorObject) floorObject->SetActive(true);
    if (priceParent) priceParent->SetActive(false);
    if (currentTileCollider) currentTileCollider->SetActive(false);
    EnableNeighbouringBuy();
    object().SetActive(false);
}

void TileByingHandler::EnableNeighbouringBuy() {
    for (auto& neighbour : neighbourTileColliders) {
        if (!neighbour) continue;
        islet::SceneObject* root = GrandParent(*neighbour);
        // A neighbour whose tile root is inactive is skipped and keeps its "Col" object as it was.
        if (root && root->activeInHierarchy()) neighbour->SetActive(false);
    }
}

bool TileByingHandler::IsPlayerClose() {
    GameManager* hub = GameManager::Instance.get();
    // Without a hub, a player or trans the answer is no, so no purchase can start.
    if (!hub || !hub->PlayerHP || !trans) return false;
    return glm::distance(trans->position(), hub->PlayerHP->transform().position()) < 10.0f;
}

bool TileByingHandler::IsPlayerAcrossASide() {
    GameManager* hub = GameManager::Instance.get();
    auto* offer = object().GetComponentInChildren<TileBuyableHandler>(true);
    // The missing-part answer here is yes, the opposite of IsPlayerClose. OnTriggerEnter asks that
    // one first, so there only a missing offer volume gets this far.
    if (!hub || !hub->PlayerHP || !offer) return true;
    return offer->FacesASide(hub->PlayerHP->transform().position());
}

void TileByingHandler::OnTriggerEnter(const islet::Collider& other) {
    if (other.CompareTag("Player")) {
        ScoreHandler* ledger = ScoreHandler::Instance.get();
        // The ledger must cover the whole remaining price at the start, because the routine does
        // not check the balance again while it drains.
        if (!isBuying && IsPlayerClose() && IsPlayerAcrossASide() && ledger && ledger->ownedGold >= tilePrice) {
            StartRoutine(BuyTile());
            isBuying = true;
        }
    }
    if (other.CompareTag("Col")) {
        islet::SceneObject& colObject = other.object();
        // A "Col" object under this tile's own root is its own, so only those of other tiles are
        // collected.
        if (GrandParent(colObject) != object().parent()) neighbourTileColliders.emplace_back(&colObject);
    }
}

void TileByingHandler::OnTriggerLeave(const islet::Collider& other) {
    if (!other.CompareTag("Player")) return;
    StopAllRoutines();
    isBuying = false;
}

islet::Routine TileByingHandler::BuyTile() {
    // running keeps the fractions that the int price drops. With a price of 100, speed 2 and
    // frames of 0.25 s, running goes 99.5, 99, 98.5 and the price 99, 99, 98. It starts afresh
    // from tilePrice at each visit.
    float running = static_cast<float>(tilePrice);
    int charged = tilePrice;
    for (;;) {
        // Zero is noticed one frame after the last charge. If the player leaves in between, the
        // next visit starts at zero and buys at once without charging.
        if (tilePrice <= 0) {
            Buy();
            co_return;
        }
        float dt = scene().time.deltaTime;
        running -= dt * speed;
        // The lerp may overshoot below zero when dt * speed reaches 1: the price stops at zero,
        // so the tile never costs more than its price.
        int next = static_cast<int>(islet::Lerp(static_cast<float>(tilePrice), running, dt * speed));
        next = std::max(next, 0);
        bool changed = next != tilePrice;
        tilePrice = next;
        // Only the drop since the last charge is taken, so the charges add up to the price at the
        // start: 100, 99, 99, 98 takes 1, 0, 1.
        if (ScoreHandler* ledger = ScoreHandler::Instance.get()) ledger->RemoveGold(charged - next);
        charged = next;
        ShowPrice();
        // Many frames may pass without a whole unit of change, and those write nothing.
        if (changed) StoreRemainingPrice();
        co_await islet::NextFrame();
    }
}

std::string TileByingHandler::RemainingPriceKey() {
    if (!mapTile_) return {};
    return prefkey::Keyed(prefkey::mapTilePrice, mapTile_->tileID);
}

void TileByingHandler::StoreRemainingPrice() {
    std::string key = RemainingPriceKey();
    if (!key.empty()) Prefs::Of(scene()).SetInt(key, tilePrice);
}

void TileByingHandler::ShowPrice() {
    if (priceText) priceText->text = std::to_string(tilePrice);
}

}  // namespace game
