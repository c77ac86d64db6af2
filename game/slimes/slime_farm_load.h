#pragma once
// SlimeFarmLoad: stands on a farm's building slot, active from scene start;
// its id names every saved key of that farm ("SlimesInFarm3"). On its first
// frame it restores the purchase and then the kept slimes.
//
// SlimeFarmSave: on the farm's working building; marks the farm as bought
// the first time that building runs.

#include "engine/routine/routine.h"
#include "game/common/ownership.h"

namespace game {

class SlimeFarmHandler;

class SlimeFarmLoad : public OwnershipLoad {
    ISLET_COMPONENT(SlimeFarmLoad)
public:
    islet::Ref<SlimeFarmHandler> farmHandler;

    const char* KeyPrefix() const override;
    // After 0.3 s (past the farm's own first frame) one LoadSlimeInFarm per stored slime, as many as
    // the farm has room for; a larger stored count is cut to that, with one warning.
    islet::Routine PutSlimeInFarm();

    void OnFirstFrame() override;
};

class SlimeFarmSave : public OwnershipSave {
    ISLET_COMPONENT(SlimeFarmSave)
public:
    void OnFirstFrame() override { MarkOwned(); }
};

}  // namespace game
