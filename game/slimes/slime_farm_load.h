#pragma once
// SlimeFarmLoad: stands on a farm's building slot; its id names every saved
// key of that farm ("SlimesInFarm3"). The restore at scene start comes with
// farm persistence.

#include "engine/core/component.h"

namespace game {

class SlimeFarmLoad : public islet::Component {
    ISLET_COMPONENT(SlimeFarmLoad)
public:
    int id = 0;
};

}  // namespace game
