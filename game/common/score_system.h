#pragma once
// ScoreSystem: the building prototype's two process-wide counters, slimes and
// gold, and their labels. Every fifth slime counted turns into one gold. The
// counters start at 0 with the process, are never stored and survive scene
// loads; a few main-game components read or feed them too.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class ScoreSystem : public islet::Component {
    ISLET_COMPONENT(ScoreSystem)

public:
    islet::Ref<islet::SceneObject> slimeText;  // carries the label that shows slimeScore
    static int slimeScore;                     // slimes owned, one value for the whole process
    int slime = 0;                             // copy of slimeScore, refreshed each frame
    islet::Ref<islet::SceneObject> goldText;   // carries the label that shows goldScore
    static int goldScore;                      // gold owned, one value for the whole process
    int nextGold = 5;                          // slime count at which the next gold is earned

private:
    void OnFrame() override;
};

}  // namespace game
