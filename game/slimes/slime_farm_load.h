#pragma once
// SlimeFarmLoad: stands on a farm's building slot, active from scene start;
// its id names every saved key of that farm ("SlimesInFarm3"). On its first
// frame it restores the purchase and then the kept slimes.
//
// SlimeFarmSave: on the farm's working building; marks the farm as bought
// the first time that building runs.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace game {

class BuildingHandler;
class SlimeFarmHandler;

class SlimeFarmLoad : public islet::Component {
    ISLET_COMPONENT(SlimeFarmLoad)
public:
    int id = 0;
    islet::Ref<BuildingHandler> buildingHandler;
    islet::Ref<SlimeFarmHandler> farmHandler;

    // After 0.3 s (past the farm's own first frame) one LoadSlimeInFarm per stored slime.
    islet::Routine PutSlimeInFarm();

    void OnFirstFrame() override;
};

class SlimeFarmSave : public islet::Component {
    ISLET_COMPONENT(SlimeFarmSave)
public:
    islet::Ref<SlimeFarmLoad> load;

    void OnFirstFrame() override;
};

}  // namespace game
