/*
 * Seeds the shared gold and slime counters from the component's fields; if either is already
 * nonzero, both are left alone.
 */
#include "game/prototypes/grid/starting_score.h"

#include "engine/data/registry.h"
#include "game/common/score_system.h"

namespace game {

ISLET_REGISTER(StartingScore) {
    type.Field("gold", &StartingScore::gold).Field("slimes", &StartingScore::slimes);
}

void StartingScore::OnFirstFrame() {
    if (ScoreSystem::goldScore != 0 || ScoreSystem::slimeScore != 0) return;
    ScoreSystem::goldScore = gold;
    ScoreSystem::slimeScore = slimes;
}

}  // namespace game
