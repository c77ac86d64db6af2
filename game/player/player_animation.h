#pragma once
// PlayerAnimation: lets a control or an animation event switch the player's "Run" parameter.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace islet {
class AnimationController;
}

namespace game {

class PlayerAnimation : public islet::Component {
    ISLET_COMPONENT(PlayerAnimation)

public:
    islet::Ref<islet::AnimationController> anim;

    // Sets the "Run" parameter of anim.
    void Run(bool run);
};

}  // namespace game
