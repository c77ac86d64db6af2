#pragma once
// The prototype's buildings that pay for themselves when they start:
// CommandCenter (20 gold) and Refinery (10 gold, then a slime a second, and
// surplus slimes turned into gold while a character stands in it).

#include "engine/core/component.h"

namespace islet {
class Collider;
}

namespace game {

class CommandCenter : public islet::Component {
    ISLET_COMPONENT(CommandCenter)
public:
    bool cM = false;  // set on its first frame

    void OnFirstFrame() override;
};

class Refinery : public islet::Component {
    ISLET_COMPONENT(Refinery)
public:
    // One slime more.
    void SteadyIncome();

    void OnFirstFrame() override;
    void OnTriggerStay(const islet::Collider& other) override;
};

}  // namespace game
