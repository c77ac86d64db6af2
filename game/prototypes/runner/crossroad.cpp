/*
 * Holds the static storage for the runner's shared state and fills it from the scene's fields on
 * waking. Components such as BackpackBlock and FinishConfig read the statics, so on a first load
 * they find the level's objects and numbers only after OnWake has run. If two registries wake, the
 * later one's values replace the earlier one's.
 */
#include "game/prototypes/runner/crossroad.h"

#include "engine/data/registry.h"

namespace game {

using namespace islet;

Ref<FuelBar> Crossroad::FuelBarManager;
Ref<BoneLookAt> Crossroad::LookAtManager;
Ref<UiElements> Crossroad::UIManager;
Ref<BackpackManager> Crossroad::backpackManager;
std::vector<AssetRef<Material>> Crossroad::mats;
Ref<CharMove> Crossroad::movementScript;
Ref<GoalManager> Crossroad::goal;
Ref<GroundGen> Crossroad::groundGen;
float Crossroad::mxFl = 0;
float Crossroad::FuelMult = 0;
float Crossroad::fuel = 0;
float Crossroad::score = 0;
// MultipliersTargets clears this when the player first enters a target, and while it is false
// further targets leave the score alone.
bool Crossroad::multiplierFLag = true;

// The statics belong to no single instance, so they are registered as shared fields beside the
// ordinary ones.
ISLET_REGISTER(Crossroad) {
    type.Field("Fuel", &Crossroad::Fuel)
        .Field("LookAt", &Crossroad::LookAt)
        .Field("UI", &Crossroad::UI)
        .Field("backpack", &Crossroad::backpack)
        .Field("colorMaterials", &Crossroad::colorMaterials)
        .Field("movement", &Crossroad::movement)
        .Field("goalManager", &Crossroad::goalManager)
        .Field("ground", &Crossroad::ground)
        .Field("maxFuel", &Crossroad::maxFuel)
        .Field("FuelMultiplier", &Crossroad::FuelMultiplier)
        .SharedField("FuelBarManager", &Crossroad::FuelBarManager)
        .SharedField("LookAtManager", &Crossroad::LookAtManager)
        .SharedField("UIManager", &Crossroad::UIManager)
        .SharedField("backpackManager", &Crossroad::backpackManager)
        .SharedField("mats", &Crossroad::mats)
        .SharedField("movementScript", &Crossroad::movementScript)
        .SharedField("goal", &Crossroad::goal)
        .SharedField("groundGen", &Crossroad::groundGen)
        .SharedField("mxFl", &Crossroad::mxFl)
        .SharedField("FuelMult", &Crossroad::FuelMult)
        .SharedField("fuel", &Crossroad::fuel)
        .SharedField("score", &Crossroad::score)
        .SharedField("multiplierFLag", &Crossroad::multiplierFLag);
}

// The values are copied once: changing maxFuel or FuelMultiplier on the component after waking
// does not reach mxFl or FuelMult.
void Crossroad::OnWake() {
    FuelBarManager = Fuel;
    LookAtManager = LookAt;
    UIManager = UI;
    backpackManager = backpack;
    // MultipliersTargets uses the length of this list as the length of its colour cycle.
    mats = colorMaterials;
    movementScript = movement;
    goal = goalManager;
    groundGen = ground;
    mxFl = maxFuel;
    FuelMult = FuelMultiplier;
}

// The comparison protects a following level whose registry has already published a different list:
// that list stays. The running totals are not touched.
void Crossroad::OnRemove() {
    // The materials are the level's assets and go with it: the next level's registry publishes its own.
    // (The published references read as absent by themselves once their objects are gone.)
    if (mats == colorMaterials) mats.clear();
}

}  // namespace game
