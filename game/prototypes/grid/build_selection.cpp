/*
 * Clones building templates on request and unlocks menu buttons from the result.
 * spawnCommandCenter sets cM on BuildSelection; each Buttns copies that flag into hub every frame
 * and sets its button from hub and the static goldScore.
 */
#include "game/prototypes/grid/build_selection.h"

#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "game/common/score_system.h"

namespace game {

ISLET_REGISTER(BuildSelection) {
    type.Field("slimeFactory", &BuildSelection::slimeFactory)
        .Field("commandCenter", &BuildSelection::commandCenter)
        .Field("market", &BuildSelection::market)
        .Field("levelingStation", &BuildSelection::levelingStation)
        .Field("medBay", &BuildSelection::medBay)
        .Field("turrets", &BuildSelection::turrets)
        .Field("cM", &BuildSelection::cM)
        .Op("spawnSlimeFactory", &BuildSelection::spawnSlimeFactory)
        .Op("spawnCommandCenter", &BuildSelection::spawnCommandCenter)
        .Op("spawnMarket", &BuildSelection::spawnMarket)
        .Op("spawnLevelingStation", &BuildSelection::spawnLevelingStation)
        .Op("spawnMedbay", &BuildSelection::spawnMedbay)
        .Op("spawnTurrets", &BuildSelection::spawnTurrets);
}

ISLET_REGISTER(Buttns) {
    type.Field("btn", &Buttns::btn)
        .Field("price", &Buttns::price)
        .Field("builder", &Buttns::builder)
        .Field("canvas", &Buttns::canvas)
        .Field("hub", &Buttns::hub);
}

namespace {
// A clone at the template's own position and rotation; a missing template clones nothing.
void Spawn(const islet::Ref<islet::SceneObject>& original) {
    if (islet::SceneObject* t = original.get()) islet::Clone(*t);
}
}  // namespace

void BuildSelection::spawnSlimeFactory() {
    // No gold or cM is tested here; a Buttns lock acts on the button, not on this call.
    Spawn(slimeFactory);
}

void BuildSelection::spawnCommandCenter() {
    // Exactly 20 gold passes and 19 does not. The gold is only tested here: CommandCenter
    // subtracts the 20 on its own first frame.
    if (ScoreSystem::goldScore < 20) return;
    Spawn(commandCenter);
    cM = true;
}

void BuildSelection::spawnMarket() {
    Spawn(market);
}
void BuildSelection::spawnLevelingStation() {
    Spawn(levelingStation);
}
void BuildSelection::spawnMedbay() {
    Spawn(medBay);
}
void BuildSelection::spawnTurrets() {
    Spawn(turrets);
}

void Buttns::OnWake() {
    if (btn) btn->interactable = false;
}

void Buttns::OnFirstFrame() {
    if (canvas) builder = canvas->GetComponent<BuildSelection>();
}

void Buttns::OnFrame() {
    // No builder counts as no command center, so the button stays locked.
    hub = builder ? builder->cM : false;
    // The comparison is strict: a price of 10 needs at least 11 gold.
    if (btn) btn->interactable = hub && price < ScoreSystem::goldScore;
}

}  // namespace game
