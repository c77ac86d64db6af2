/*
 * Sells building slots through one shared panel. A player entering a slot's trigger makes that
 * slot the panel's currentBuilding; BuyBuilding checks the gold, unlocks the slot and takes the
 * price, and leaving clears the panel. Buying, loading and the free first turret all go through
 * Unlock and differ in what else they do. After a purchase OnFrame takes over the clearing, since
 * it cannot count on a leave event.
 */
#include "game/world/building_handler.h"

#include <algorithm>
#include <cctype>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs.h"
#include "game/common/game_manager.h"
#include "game/common/pref_keys.h"
#include "game/common/score_handler.h"
#include "game/common/single_instance.h"
#include "game/common/stored_values.h"
#include "game/defence/day_night_cycle.h"
#include "game/progress/tutorial_farm.h"

namespace game {

using islet::Prefs;

islet::Ref<BuildingByingHandler> BuildingByingHandler::Instance;

ISLET_REGISTER(BuildingHandler) {
    type.Field("price", &BuildingHandler::price)
        .Field("lockedVersion", &BuildingHandler::lockedVersion)
        .Field("unlockedVersion", &BuildingHandler::unlockedVersion)
        .Field("name", &BuildingHandler::name)
        .Field("isTurret", &BuildingHandler::isTurret)
        .Field("isTutorialFarm", &BuildingHandler::isTutorialFarm)
        .Op("Buy", &BuildingHandler::Buy)
        .Op("Load", &BuildingHandler::Load);
}

ISLET_REGISTER(BuildingByingHandler) {
    type.Field("buyButton", &BuildingByingHandler::buyButton)
        .Field("price", &BuildingByingHandler::price)
        .Field("buildingName", &BuildingByingHandler::buildingName)
        .Field("currentBuilding", &BuildingByingHandler::currentBuilding)
        .Field("currentBuildingPrice", &BuildingByingHandler::currentBuildingPrice)
        .Op("RemoveBuyingOption", &BuildingByingHandler::RemoveBuyingOption)
        .Op("BuyBuilding", &BuildingByingHandler::BuyBuilding);
}

// Neither checks nor takes gold; BuyBuilding does both around this call.
void BuildingHandler::Buy() {
    if (isTutorialFarm)
        if (auto* tutorial = GetComponent<TutorialFarm>()) tutorial->UnlockTriggers();
    if (isTurret)
        if (GameManager* hub = GameManager::Instance.get()) hub->InceraseEnemeySpawnCount();
    Unlock();
}

void BuildingHandler::Load() {
    if (isTutorialFarm)
        if (auto* tutorial = GetComponent<TutorialFarm>()) tutorial->CompleteTutorialFarm();
    // The stored allowance already counts this turret from its purchase.
    if (isTurret)
        if (GameManager* hub = GameManager::Instance.get()) hub->firstTurretUnlocked = true;
    Unlock();
}

// Sets fixed states instead of toggling, so a second call changes nothing more.
void BuildingHandler::Unlock() {
    if (lockedVersion) lockedVersion->SetActive(false);
    if (unlockedVersion) unlockedVersion->SetActive(true);
}

void BuildingHandler::OnEnable() {
    if (!isTurret) return;
    // One key serves all turrets: a missing or zero value lets this one through, and the 1 written
    // below turns later ones away.
    if (ReadStoredInt(scene(), prefkey::firstTurretUnlocked, 0) != 0) return;
    // The first turret of a game is free and brings the first night.
    GameManager* hub = GameManager::Instance.get();
    if (hub && hub->DayNightCycle) hub->DayNightCycle->SetNight();
    if (hub) hub->firstTurretUnlocked = true;
    // Unlock is called directly and not through Buy, so the free turret does not trigger
    // InceraseEnemeySpawnCount.
    Unlock();
    Prefs::Of(scene()).SetInt(prefkey::firstTurretUnlocked, 1);
}

void BuildingHandler::OnTriggerEnter(const islet::Collider& other) {
    if (!other.CompareTag("Player")) return;
    visitor_ = const_cast<islet::Collider*>(&other);
    if (BuildingByingHandler* panel = BuildingByingHandler::Instance.get()) panel->ShowBuyingOption(*this, price, name);
}

void BuildingHandler::OnTriggerLeave(const islet::Collider& other) {
    if (!other.CompareTag("Player")) return;
    visitor_ = nullptr;
    if (BuildingByingHandler* panel = BuildingByingHandler::Instance.get()) panel->RemoveBuyingOption();
}

bool BuildingHandler::IsVisited() const {
    const islet::Collider* visitor = visitor_.get();
    if (!visitor) return false;
    // The first trigger volume decides, by overlap of the two world boxes, so the answer can be
    // yes slightly beyond the exact shapes.
    for (const islet::Collider* volume : object().GetComponents<islet::Collider>())
        if (volume->isTrigger) return volume->WorldBounds().Intersects(visitor->WorldBounds());
    // With no trigger volume to test, a visitor who has not left counts as still here.
    return true;
}

void BuildingByingHandler::OnWake() {
    RegisterSingleInstance(Instance, *this);
}

void BuildingByingHandler::ShowBuyingOption(BuildingHandler& buildingHandler, int buildingPrice,
                                            const std::string& name) {
    // Cancels the clean-up left from an earlier purchase, or OnFrame would apply it to the
    // building now shown.
    clearOnLeave_ = false;
    currentBuilding = &buildingHandler;
    if (buyButton) buyButton->SetActive(true);
    if (price) price->text = std::to_string(buildingPrice);
    std::string upper = name;
    // The unsigned char matters: toupper is undefined for the negative values that plain char can
    // give for non-ASCII bytes. The conversion goes byte by byte, so "Farm" becomes "FARM".
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (buildingName) buildingName->text = upper;
    ShowName(true);
    // BuyBuilding charges this copy, so the amount taken is the one shown even if the building's
    // price changes meanwhile.
    currentBuildingPrice = buildingPrice;
}

void BuildingByingHandler::RemoveBuyingOption() {
    clearOnLeave_ = false;
    currentBuilding = nullptr;
    if (buyButton) buyButton->SetActive(false);
    ShowName(false);
    if (price) price->text.clear();
}

void BuildingByingHandler::BuyBuilding() {
    ScoreHandler* ledger = ScoreHandler::Instance.get();
    BuildingHandler* building = currentBuilding.get();
    if (!ledger || !building || ledger->ownedGold < currentBuildingPrice) return;
    building->Buy();
    // Only the button and the name go now; currentBuilding stays set, because OnFrame asks it
    // whether the player is still there.
    if (buyButton) buyButton->SetActive(false);
    ShowName(false);
    ledger->RemoveGold(currentBuildingPrice);
    // The slot's trigger volume goes with its locked version, so no leave will come from it.
    clearOnLeave_ = true;
}

void BuildingByingHandler::OnFrame() {
    if (!clearOnLeave_) return;
    BuildingHandler* bought = currentBuilding.get();
    // A building that no longer exists is cleared as well; RemoveBuyingOption resets
    // clearOnLeave_, which ends the polling.
    if (!bought || !bought->IsVisited()) RemoveBuyingOption();
}

void BuildingByingHandler::ShowName(bool shown) {
    if (buildingName) buildingName->object().SetActive(shown);
}

}  // namespace game
