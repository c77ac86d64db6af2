#pragma once
// UpgradeHandler: on an owned slime farm or turret. Walking into the
// building's trigger volume offers its next upgrade on the shared upgrade
// panel (a farm only while it keeps 8 slimes or fewer); each upgrade doubles
// the next price. A turret fires faster and hits harder and takes new
// materials at levels 2 and 3; a farm keeps 2 more slimes, holds 25 more gold
// and shows a new model at levels 2 and 3. Levels and prices are stored; the
// building's load component brings them back at the start.
//
// UpgradeBuildingHandler: the shared upgrade panel (price, name, upgrade button).

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/data/asset.h"
#include "game/common/upgrade_restore.h"

namespace islet {
class Material;
class MeshRenderer;
class ParticleEffect;
class TextLabel;
}  // namespace islet

namespace game {

class SlimeFarmHandler;
class SlimeFarmLoad;
class Turret;
class TurretLoad;

class UpgradeHandler : public islet::Component, public RestorableUpgrade {
    ISLET_COMPONENT(UpgradeHandler)
public:
    int price = 0;  // the next upgrade; the stored price replaces it when the object wakes
    std::string name;
    islet::Ref<islet::ParticleEffect> particles;  // played, with its children, after every upgrade
    int turretLevel = 1;
    int farmLevel = 1;
    islet::Ref<TurretLoad> loadTurret;  // its id names the turret's keys
    std::vector<islet::Ref<islet::MeshRenderer>> matsToChange;
    islet::AssetRef<islet::Material> upgradedMat1;  // the turret's parts from level 2
    islet::AssetRef<islet::Material> upgradedMat2;  // and from level 3
    islet::Ref<SlimeFarmLoad> loadFarm;             // its id names the farm's keys
    islet::Ref<islet::SceneObject> level1Farm;
    islet::Ref<islet::SceneObject> level2Farm;
    islet::Ref<islet::SceneObject> level3Farm;
    islet::Ref<Turret> turret;               // found on the same object when it wakes
    islet::Ref<SlimeFarmHandler> slimeFarm;  // found on the same object when it wakes

    // One level up, with its effects, the doubled price and the stored level and price.
    void Unlock();
    // The farm's slimeCapacity becomes amount.
    void SetSlimeCapacity(int amount);

    void RestoreTurretUpgrade(int storedLevel) override;
    void RestoreFarmUpgrade(int storedLevel, int capacity) override;

    void OnWake() override;
    void OnTriggerEnter(const islet::Collider& other) override;
    void OnTriggerLeave(const islet::Collider& other) override;

private:
    void UnlockTurret();
    void UnlockFarm();
};

class UpgradeBuildingHandler : public islet::Component {
    ISLET_COMPONENT(UpgradeBuildingHandler)
public:
    static islet::Ref<UpgradeBuildingHandler> Instance;

    islet::Ref<islet::SceneObject> buyButton;  // its tap calls UpgradeBuilding
    islet::Ref<islet::TextLabel> price;
    islet::Ref<islet::TextLabel> buildingName;
    islet::Ref<UpgradeHandler> currentBuilding;
    int currentBuildingPrice = 0;

    // Shows the button, the price and the name in upper case.
    void ShowUpgradeOption(UpgradeHandler& buildingHandler, int buildingPrice, const std::string& name);
    // Hides the button and the name and empties the price.
    void RemoveUpgradeOption();
    // Bound to the button: upgrades and pays when the ledger holds at least the price. The price stays
    // shown until the player leaves the building.
    void UpgradeBuilding();

    void OnWake() override;

private:
    void ShowName(bool shown);
};

}  // namespace game
