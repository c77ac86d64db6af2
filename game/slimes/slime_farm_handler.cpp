#include "game/slimes/slime_farm_handler.h"

#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(SlimeFarmHandler) {
    type.Field("slimeCapacity", &SlimeFarmHandler::slimeCapacity)
        .Field("slimeInBarnCount", &SlimeFarmHandler::slimeInBarnCount)
        .Field("slimeTemplate", &SlimeFarmHandler::slimeTemplate)
        .Field("slimeParent", &SlimeFarmHandler::slimeParent)
        .Field("maxGold", &SlimeFarmHandler::maxGold)
        .Field("goldBackground", &SlimeFarmHandler::goldBackground)
        .Field("slimesInBarn", &SlimeFarmHandler::slimesInBarn)
        .Field("slimes", &SlimeFarmHandler::slimes)
        .Field("earnedGold", &SlimeFarmHandler::earnedGold);
}

}  // namespace game
