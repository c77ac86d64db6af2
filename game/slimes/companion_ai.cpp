/*
 * Exposes the companion's state to the registry and ends a carry at a farm. The farm first adds a
 * clone of its own to the pen and then calls PutSlimeInFarm, so the carried object is removed, not
 * moved.
 */
#include "game/slimes/companion_ai.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(CompanionAI) {
    type.Field("slimeToHold", &CompanionAI::slimeToHold)
        .Field("slimeHoldPos", &CompanionAI::slimeHoldPos)
        .Field("slimeToChase", &CompanionAI::slimeToChase)
        .Field("holdingSlime", &CompanionAI::holdingSlime)
        .Field("slimeFarmToGoTo", &CompanionAI::slimeFarmToGoTo)
        .Field("isHoldingSlime", &CompanionAI::isHoldingSlime)
        .Field("movingToSlime", &CompanionAI::movingToSlime)
        .Field("moveToPlayer", &CompanionAI::moveToPlayer)
        .Field("moveToFarm", &CompanionAI::moveToFarm)
        .Field("maxDistanceFromPlayer", &CompanionAI::maxDistanceFromPlayer)
        .Field("slimeMat", &CompanionAI::slimeMat)
        .Op("PutSlimeInFarm", &CompanionAI::PutSlimeInFarm);
}

void CompanionAI::PutSlimeInFarm() {
    if (holdingSlime) scene().Remove(*holdingSlime);
    // The farm tests this flag before each drop, so clearing it keeps one carried slime from being
    // counted twice.
    isHoldingSlime = false;
    moveToFarm = false;
}

}  // namespace game
