#pragma once
// PlayerAnimation: lets a control or an animation event switch the player's "Run" parameter.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class PlayerAnimation : public islet::Component {
    ISLET_COMPONENT(PlayerAnimation)

public:
    // Sets the "Run" parameter of anim.
    void Run(bool run);
};

}  // namespace game
