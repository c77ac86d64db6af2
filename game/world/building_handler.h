#pragma once
// BuildingHandler: a building slot with a locked and an unlocked version.
// Walking into its trigger volume offers it on the shared buy panel; the
// first turret slot enabled in a game unlocks itself free and starts the
// first night.
//
// BuildingByingHandler: the shared buy panel (price, name, buy button).

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text_label.h"
#include "game/common/ownership.h"

namespace game {

class BuildingHandler : public islet::Component, public OwnableSlot {
    ISLET_COMPONENT(BuildingHandler)
public:
    int price = 0;
    islet::Ref<islet::SceneObject> lockedVersion;
    islet::Ref<islet::SceneObject> unlockedVersion;
    std::string name;
    bool isTurret = false;
    bool isTutorialFarm = false;

    // The purchased unlock; a turret raises the night's enemy allowance.
    void Buy();
    // The restoring unlock, called by the building kind's load component; the allowance stays.
    void Load() override;

    // The player who walked into the slot's trigger volume still overlaps it. Measured on the bounds,
    // so it still answers once a purchase has switched the volume off with the locked version; true
    // when the slot has no trigger volume of its own to measure.
    bool IsVisited() const;

    void OnEnable() override;
    void OnTriggerEnter(const islet::Collider& other) override;
    void OnTriggerLeave(const islet::Collider& other) override;

private:
    void Unlock();

    islet::Ref<islet::Collider> visitor_;
};

class BuildingByingHandler : public islet::Component {
    ISLET_COMPONENT(BuildingByingHandler)
public:
    static islet::Ref<BuildingByingHandler> Instance;

    islet::Ref<islet::SceneObject> buyButton;
    islet::Ref<islet::TextLabel> price;
    islet::Ref<islet::TextLabel> buildingName;
    islet::Ref<BuildingHandler> currentBuilding;
    int currentBuildingPrice = 0;

    void ShowBuyingOption(BuildingHandler& buildingHandler, int buildingPrice, const std::string& name);
    void RemoveBuyingOption();
    // Bound to the buy button: pays and unlocks when the ledger holds at least the price. The price
    // stays shown until the player leaves the bought slot.
    void BuyBuilding();

    void OnWake() override;
    void OnFrame() override;

private:
    void ShowName(bool shown);

    // A purchase was made and the price shows until the player is out of the bought slot.
    bool clearOnLeave_ = false;
};

}  // namespace game
