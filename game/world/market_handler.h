#pragma once
// MarketHandler: the market's three rows (jar, vacuum, companion), bought with gold and restored at start.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace game {

class MarketHandler : public islet::Component {
    ISLET_COMPONENT(MarketHandler)
public:
    islet::Ref<islet::SceneObject> companion;
    islet::Ref<islet::Transform> companionSpawnPos;
    int curJarLevel = 1;
    int curVacuumLevel = 1;
    islet::Color firstBuyColour;
    islet::Color secondBuyColour;
    islet::Color maxColour;
    int jarPrice = 40;
    int vacuumPrice = 30;

    // Restore the rows to the given number of purchases, without payment.
    void LoadJar(int level);
    void LoadVacuum(int level);
    // Restores the bought companion at posToSpawn, without payment.
    void LoadCompanion(islet::Transform& posToSpawn);
};

}  // namespace game
