#pragma once
// Crossroad: the runner level's registry. When its object wakes it publishes
// the level's shared objects in static fields, so every runner component
// reaches them without references of its own. The running totals (fuel,
// score, whether a multiplier may still apply) are static too and outlive
// the level: they keep their values when a level loads again.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/present/material.h"

namespace game {

class BackpackManager;
class BoneLookAt;
class CharMove;
class FuelBar;
class GoalManager;
class GroundGen;
class UiElements;

class Crossroad : public islet::Component {
    ISLET_COMPONENT(Crossroad)
public:
    islet::Ref<FuelBar> Fuel;
    islet::Ref<BoneLookAt> LookAt;
    islet::Ref<UiElements> UI;
    islet::Ref<BackpackManager> backpack;
    std::vector<islet::AssetRef<islet::Material>> colorMaterials;  // by BlockColor: Red 0, Green 1, Blue 2
    islet::Ref<CharMove> movement;
    islet::Ref<GoalManager> goalManager;
    islet::Ref<GroundGen> ground;
    float maxFuel = 0;
    float FuelMultiplier = 0;  // length of the finish stretch per unit of fuel

    // Published when the object wakes.
    static islet::Ref<FuelBar> FuelBarManager;
    static islet::Ref<BoneLookAt> LookAtManager;
    static islet::Ref<UiElements> UIManager;
    static islet::Ref<BackpackManager> backpackManager;
    static std::vector<islet::AssetRef<islet::Material>> mats;
    static islet::Ref<CharMove> movementScript;
    static islet::Ref<GoalManager> goal;
    static islet::Ref<GroundGen> groundGen;
    static float mxFl;
    static float FuelMult;
    // Running totals of the whole program.
    static float fuel;
    static float score;
    static bool multiplierFLag;

private:
    void OnWake() override;
    void OnRemove() override;
};

}  // namespace game
