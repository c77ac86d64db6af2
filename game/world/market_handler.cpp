#include "game/world/market_handler.h"

#include "engine/data/registry.h"

namespace game {

// Makes the market's objects, levels, colours and prices available by name through the registry,
// together with the two level-based load methods as ops.
ISLET_REGISTER(MarketHandler) {
    // Until something sets a field, the header's initial values hold, such as 40 for jarPrice and
    // 30 for vacuumPrice.
    type.Field("companion", &MarketHandler::companion)
        .Field("companionSpawnPos", &MarketHandler::companionSpawnPos)
        .Field("curJarLevel", &MarketHandler::curJarLevel)
        .Field("curVacuumLevel", &MarketHandler::curVacuumLevel)
        .Field("firstBuyColour", &MarketHandler::firstBuyColour)
        .Field("secondBuyColour", &MarketHandler::secondBuyColour)
        .Field("maxColour", &MarketHandler::maxColour)
        .Field("jarPrice", &MarketHandler::jarPrice)
        .Field("vacuumPrice", &MarketHandler::vacuumPrice)
        .Op("LoadJar", &MarketHandler::LoadJar)
        .Op("LoadVacuum", &MarketHandler::LoadVacuum);
}

void MarketHandler::LoadJar(int) {}

void MarketHandler::LoadVacuum(int) {}

void MarketHandler::LoadCompanion(islet::Transform&) {}

}  // namespace game
