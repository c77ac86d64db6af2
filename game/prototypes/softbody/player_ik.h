#pragma once
// PlayerIk: a rider on a hovering board. The board and its handle ease
// toward their anchor points every frame, and in the animation controller's
// inverse-kinematics pass the feet and hands are pinned to their goals.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace islet {
class AnimationController;
}

namespace game {

class PlayerIk : public islet::Component {
    ISLET_COMPONENT(PlayerIk)
public:
    islet::Ref<islet::Transform> LfootPos, RfootPos, LhandPos, RhandPos;  // the four goals
    islet::Ref<islet::Transform> HoverBoard;
    islet::Ref<islet::Transform> HoverBoardPosition;  // the board's anchor
    float HoverSpeed = 0;                             // per second
    islet::Ref<islet::Transform> Handle;
    islet::Ref<islet::Transform> HandlePosition;  // the handle's anchor
    float HandleSpeed = 0;                        // per second
    islet::Ref<islet::AnimationController> Anim;  // taken from this object on the first frame
    float LfootIkWeight = 0;                      // left foot and left hand
    float RfootIkWeight = 0;                      // right foot and right hand

private:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnInverseKinematics(int layer) override;
};

}  // namespace game
