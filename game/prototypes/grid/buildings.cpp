/*
 * Buildings that settle with ScoreSystem's static gold and slime counts: each takes its price on
 * its first frame, and a Refinery then produces slimes and trades them.
 */
#include "game/prototypes/grid/buildings.h"

#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "game/common/score_system.h"

namespace game {

ISLET_REGISTER(CommandCenter) {
    type.Field("cM", &CommandCenter::cM);
}
ISLET_REGISTER(Refinery) {
    type.Op("SteadyIncome", &Refinery::SteadyIncome);
}

void CommandCenter::OnFirstFrame() {
    cM = true;
    ScoreSystem::goldScore -= 20;
}

void Refinery::OnFirstFrame() {
    ScoreSystem::goldScore -= 10;
    SteadyIncome();
    // The call above gives the first slime at once; the timer's first comes 1 s later.
    InvokeRepeating("SteadyIncome", 1, 1, [this] { SteadyIncome(); });
}

void Refinery::SteadyIncome() {
    ScoreSystem::slimeScore += 1;
}

void Refinery::OnTriggerStay(const islet::Collider& other) {
    if (!other.CompareTag("Character")) return;
    // Three slimes above the first thirty make one gold.
    while (ScoreSystem::slimeScore > 30) {
        // From 36 slimes the count goes to 33, then 30, where the loop ends with 2 gold gained.
        ScoreSystem::slimeScore -= 3;
        ScoreSystem::goldScore += 1;
    }
}

}  // namespace game
