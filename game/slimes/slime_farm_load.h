#pragma once
// SlimeFarmLoad: stands on a farm's building slot, active from scene start;
// its id names every saved key of that farm ("SlimesInFarm3"). On its first
// frame it restores the purchase, then the upgrade level and capacity, then
// (0.3 s later) the kept slimes.
//
// SlimeFarmSave: on the farm's working building; marks the farm as bought
// the first time that building runs.

#include "engine/routine/routine.h"
#include "game/common/ownership.h"

namespace game {

class SlimeFarmHandler;
class UpgradeHandler;

class SlimeFarmLoad : public OwnershipLoad {
    ISLET_COMPONENT(SlimeFarmLoad)
public:
    islet::Ref<UpgradeHandler> upgradeHandler;
    islet::Ref<SlimeFarmHandler> farmHandler;

    const char* KeyPrefix() const override;
    // After 0.3 s (past the farm's own first frame) one LoadSlimeInFarm per stored slime, as many as
    // the farm has room for; a larger stored count is cut to that, with one warning.
    islet::Routine PutSlimeInFarm();

    void OnFirstFrame() override;

private:
    // The stored upgrade level, with the capacity from the farm's own key, else the shared one, else
    // one step per level on the farm's scene capacity.
    void RestoreUpgrade();
};

class SlimeFarmSave : public OwnershipSave {
    ISLET_COMPONENT(SlimeFarmSave)
public:
    void OnFirstFrame() override { MarkOwned(); }
};

}  // namespace game
