#pragma once
// TimedRemoval: removes its object a number of seconds after it wakes. Coins
// of the coin flight carry it, so finished coins do not pile up.

#include "engine/core/component.h"

namespace game {

class TimedRemoval : public islet::Component {
    ISLET_COMPONENT(TimedRemoval)
public:
    float seconds = 1;  // scaled seconds from waking to removal

private:
    void OnWake() override;
};

}  // namespace game
