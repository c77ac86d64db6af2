#pragma once
// SaveManager: restores the stored gold and market upgrades on the game
// scene's first frame, then has the walkable mesh rebuilt once the bought
// areas are back.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"

namespace game {

class MarketHandler;

class SaveManager : public islet::Component {
    ISLET_COMPONENT(SaveManager)
public:
    // The reset switch: the first frame deletes every stored key and restores nothing.
    bool resetStats = false;
    islet::Ref<MarketHandler> marketHandler;
    islet::Ref<islet::Transform> companionSpawnPos;

    // Sets the ledger's gold from "Score" when stored, then adds 0 to refresh the counter and the key.
    void LoadVariables();
    // Restores the companion, then the vacuum level, then the jar level, each when stored; a stored
    // level past the row's last (3 vacuums, 2 jars) reads as the last, with a warning. Then the slimes
    // the jar held ("SlimeCount") are put back in random colours of the jar's randomMaterials, as many
    // as it has room for.
    void UnlockMarketUpgrades();
    // Waits 0.2 s, then rebuilds the walkable mesh through the hub's builder.
    islet::Routine NavMeshRefresh();

private:
    void OnFirstFrame() override;
    void RefillJar(int carried);
};

}  // namespace game
