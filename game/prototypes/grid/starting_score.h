#pragma once
// StartingScore: the prototype's opening purse. The two counters start at 0
// with the process; on its first frame this gives them their opening values
// when both are still 0, so a scene loaded again later keeps what was earned.

#include "engine/core/component.h"

namespace game {

class StartingScore : public islet::Component {
    ISLET_COMPONENT(StartingScore)
public:
    int gold = 0;
    int slimes = 0;

    void OnFirstFrame() override;
};

}  // namespace game
