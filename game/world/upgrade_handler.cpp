/*
 * Sells upgrades for turrets and slime farms through one shared panel. A building's trigger hands
 * the panel a reference to itself and its current price; the button then calls back into Unlock
 * and pays from the ledger. Unlock raises the level, applies the effects and stores price and
 * level in the form they had before the upgrade. A restore relies on that: it sets the stored
 * level, adds what the earlier upgrades gave and runs Unlock once more to arrive at the level the
 * building had.
 */
#include "game/world/upgrade_handler.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs.h"
#include "engine/present/material.h"
#include "engine/present/particle_effect.h"
#include "engine/present/renderer.h"
#include "engine/ui/text_label.h"
#include "game/common/pref_keys.h"
#include "game/common/saturating.h"
#include "game/common/score_handler.h"
#include "game/common/single_instance.h"
#include "game/common/stored_values.h"
#include "game/defence/turret.h"
#include "game/defence/turret_persistence.h"
#include "game/slimes/slime_farm_handler.h"
#include "game/slimes/slime_farm_load.h"

namespace game {

using islet::Prefs;

islet::Ref<UpgradeBuildingHandler> UpgradeBuildingHandler::Instance;

ISLET_REGISTER(UpgradeHandler) {
    type.Field("price", &UpgradeHandler::price)
        .Field("name", &UpgradeHandler::name)
        .Field("particles", &UpgradeHandler::particles)
        .Field("turretLevel", &UpgradeHandler::turretLevel)
        .Field("farmLevel", &UpgradeHandler::farmLevel)
        .Field("loadTurret", &UpgradeHandler::loadTurret)
        .Field("matsToChange", &UpgradeHandler::matsToChange)
        .Field("upgradedMat1", &UpgradeHandler::upgradedMat1)
        .Field("upgradedMat2", &UpgradeHandler::upgradedMat2)
        .Field("loadFarm", &UpgradeHandler::loadFarm)
        .Field("level1Farm", &UpgradeHandler::level1Farm)
        .Field("level2Farm", &UpgradeHandler::level2Farm)
        .Field("level3Farm", &UpgradeHandler::level3Farm)
        .Field("turret", &UpgradeHandler::turret)
        .Field("slimeFarm", &UpgradeHandler::slimeFarm)
        .Op("Unlock", &UpgradeHandler::Unlock)
        .Op("SetSlimeCapacity", &UpgradeHandler::SetSlimeCapacity);
}

ISLET_REGISTER(UpgradeBuildingHandler) {
    type.Field("buyButton", &UpgradeBuildingHandler::buyButton)
        .Field("price", &UpgradeBuildingHandler::price)
        .Field("buildingName", &UpgradeBuildingHandler::buildingName)
        .Field("currentBuilding", &UpgradeBuildingHandler::currentBuilding)
        .Field("currentBuildingPrice", &UpgradeBuildingHandler::currentBuildingPrice)
        .Op("RemoveUpgradeOption", &UpgradeBuildingHandler::RemoveUpgradeOption)
        .Op("UpgradeBuilding", &UpgradeBuildingHandler::UpgradeBuilding);
}

namespace {

// A farm is offered upgrades while it keeps this many slimes or fewer.
constexpr int kMostUpgradableCapacity = 8;

std::string Upper(std::string text) {
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

void SetActive(const islet::Ref<islet::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void UpgradeHandler::OnWake() {
    turret = GetComponent<Turret>();
    if (turret && loadTurret) {
        // The stored price is the one last paid, not the next one. The restore's Unlock doubles
        // it, so a stored 100 becomes an asking price of 200.
        const std::string key = prefkey::Keyed(prefkey::turretUpgradePrice, loadTurret->id);
        if (Prefs::Of(scene()).HasKey(key)) price = ReadStoredInt(scene(), key, price);
    }
    slimeFarm = GetComponent<SlimeFarmHandler>();
    if (slimeFarm && loadFarm) {
        const std::string key = prefkey::Keyed(prefkey::slimeFarmUpgradePrice, loadFarm->id);
        if (Prefs::Of(scene()).HasKey(key)) price = ReadStoredInt(scene(), key, price);
    }
}

void UpgradeHandler::OnTriggerEnter(const islet::Collider& other) {
    if (!other.CompareTag("Player")) return;
    UpgradeBuildingHandler* panel = UpgradeBuildingHandler::Instance.get();
    if (!panel) return;
    // A capacity of 8 still gets an offer and 9 does not. Turrets have no such limit.
    if (slimeFarm && slimeFarm->slimeCapacity <= kMostUpgradableCapacity) panel->ShowUpgradeOption(*this, price, name);
    if (turret) panel->ShowUpgradeOption(*this, price, name);
}

void UpgradeHandler::OnTriggerLeave(const islet::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (UpgradeBuildingHandler* panel = UpgradeBuildingHandler::Instance.get()) panel->RemoveUpgradeOption();
}

void UpgradeHandler::Unlock() {
    // No gold is taken here; UpgradeBuilding pays. That lets the restore methods reuse Unlock
    // without charging again.
    if (turret) UnlockTurret();
    if (slimeFarm) UnlockFarm();
    if (particles) particles->Play(true);
}

void UpgradeHandler::UnlockTurret() {
    turretLevel = SaturatingAdd(turretLevel, 1);
    // Only the steps to levels 2 and 3 change materials, so higher levels leave the parts as they
    // are.
    if (turretLevel == 2)
        for (auto& part : matsToChange)
            if (part) part->material = upgradedMat1;
    if (turretLevel == 3)
        for (auto& part : matsToChange)
            if (part) part->material = upgradedMat2;
    turret->fireRate += 1.0f;
    auto& prefs = Prefs::Of(scene());
    const int id = loadTurret ? loadTurret->id : 0;
    // Must come before the doubling. From level 1 at price 100 this stores 100 and, further down,
    // level 1, while memory holds 200 and level 2. Restoring with level 1 repeats the same step
    // and writes the same values again.
    if (loadTurret) prefs.SetInt(prefkey::Keyed(prefkey::turretUpgradePrice, id), price);
    price = SaturatingAdd(price, price);
    turret->turretDamage = SaturatingAdd(turret->turretDamage, 10);
    scene().log.Info("Turret Upgraded");
    if (loadTurret) prefs.SetInt(prefkey::Keyed(prefkey::turretUpgrade, id), turretLevel - 1);
}

void UpgradeHandler::UnlockFarm() {
    farmLevel = SaturatingAdd(farmLevel, 1);
    // Each step switches off only the model just below it, which is enough when levels are climbed
    // one at a time. RestoreFarmUpgrade can skip steps and sets the models itself.
    if (farmLevel == 2) {
        SetActive(level1Farm, false);
        SetActive(level2Farm, true);
    }
    if (farmLevel == 3) {
        SetActive(level2Farm, false);
        SetActive(level3Farm, true);
    }
    slimeFarm->Upgrade();
    auto& prefs = Prefs::Of(scene());
    const int id = loadFarm ? loadFarm->id : 0;
    // As for the turret, the price is stored before it doubles and the level as one less, so that
    // one Unlock at the restore brings both back.
    if (loadFarm) prefs.SetInt(prefkey::Keyed(prefkey::slimeFarmUpgradePrice, id), price);
    price = SaturatingAdd(price, price);
    scene().log.Info("Slime Farm Upgraded");
    if (loadFarm) prefs.SetInt(prefkey::Keyed(prefkey::slimeFarmUpgrade, id), farmLevel - 1);
}

void UpgradeHandler::SetSlimeCapacity(int amount) {
    if (slimeFarm) slimeFarm->slimeCapacity = amount;
}

void UpgradeHandler::RestoreTurretUpgrade(int storedLevel) {
    turretLevel = storedLevel;
    // Unlock brings one level's fire rate and damage; the levels below it had theirs before the restart.
    if (Turret* gun = turret.get()) {
        // For a stored level of 3 this is 2: the fire rate gains 2 and the damage 20, then Unlock
        // adds 1 and 10, the sum of three upgrades. Levels of 1 or less add nothing here. The
        // 64-bit type keeps the product from overflowing.
        const std::int64_t earlier = std::max(0, storedLevel - 1);
        gun->fireRate += static_cast<float>(earlier);
        gun->turretDamage = SaturatingAdd(gun->turretDamage, 10 * earlier);
    }
    // Unlock raises the level itself, so turretLevel ends one above storedLevel.
    Unlock();
    // A turret past level 3 keeps the level-3 look it had before the restart.
    if (turretLevel > 3)
        for (auto& part : matsToChange)
            if (part) part->material = upgradedMat2;
}

void UpgradeHandler::RestoreFarmUpgrade(int storedLevel, int capacity) {
    farmLevel = storedLevel;
    // Takes off the 2 slimes that the upgrade inside Unlock adds, so a capacity of 8 goes to 6 and
    // back to 8. It has to happen before Unlock.
    SetSlimeCapacity(SaturatingAdd(capacity, -2));
    // Unlock raises the gold limit once; the levels below it had theirs before the restart.
    if (SlimeFarmHandler* farm = slimeFarm.get())
        farm->maxGold = SaturatingAdd(farm->maxGold, 25 * static_cast<std::int64_t>(std::max(0, storedLevel - 1)));
    Unlock();
    // The farm shows the model of the level it is back at, and that one only.
    if (slimeFarm && farmLevel >= 2) {
        // Needed even at level 3: from a stored level of 2, Unlock goes straight to 3 and never
        // touches the first model.
        SetActive(level1Farm, false);
        SetActive(level2Farm, farmLevel == 2);
        SetActive(level3Farm, farmLevel >= 3);
    }
}

void UpgradeBuildingHandler::OnWake() {
    RegisterSingleInstance(Instance, *this);
}

void UpgradeBuildingHandler::ShowUpgradeOption(UpgradeHandler& buildingHandler, int buildingPrice,
                                               const std::string& name) {
    // The panel holds one offer, so a new building replaces the one before it.
    currentBuilding = &buildingHandler;
    SetActive(buyButton, true);
    if (price) price->text = std::to_string(buildingPrice);
    if (buildingName) buildingName->text = Upper(name);
    ShowName(true);
    currentBuildingPrice = buildingPrice;
}

void UpgradeBuildingHandler::RemoveUpgradeOption() {
    // With no current building UpgradeBuilding returns early, so the old currentBuildingPrice can
    // stay.
    currentBuilding = nullptr;
    SetActive(buyButton, false);
    ShowName(false);
    if (price) price->text.clear();
}

void UpgradeBuildingHandler::UpgradeBuilding() {
    ScoreHandler* ledger = ScoreHandler::Instance.get();
    UpgradeHandler* building = currentBuilding.get();
    // Having exactly the price is enough.
    if (!ledger || !building || ledger->ownedGold < currentBuildingPrice) return;
    building->Unlock();
    SetActive(buyButton, false);
    ShowName(false);
    // Charges the price that was shown, not building->price, which Unlock has just doubled: an
    // offer of 100 costs 100 although the building now asks 200.
    ledger->RemoveGold(currentBuildingPrice);
}

void UpgradeBuildingHandler::ShowName(bool shown) {
    if (buildingName) buildingName->object().SetActive(shown);
}

}  // namespace game
