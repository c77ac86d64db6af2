/*
 * Moves the board and handle in the frame update and sets the limb goals in the separate
 * inverse-kinematics callback. The two share only the transforms and the controller reference,
 * which OnFirstFrame fills. The callback reads the goals' world poses at the time it runs, so a
 * goal that moves is followed.
 */
#include "game/prototypes/softbody/player_ik.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/present/animation_controller.h"

namespace game {

using namespace islet;

ISLET_REGISTER(PlayerIk) {
    type.Field("LfootPos", &PlayerIk::LfootPos)
        .Field("RfootPos", &PlayerIk::RfootPos)
        .Field("LhandPos", &PlayerIk::LhandPos)
        .Field("RhandPos", &PlayerIk::RhandPos)
        .Field("HoverBoard", &PlayerIk::HoverBoard)
        .Field("HoverBoardPosition", &PlayerIk::HoverBoardPosition)
        .Field("HoverSpeed", &PlayerIk::HoverSpeed)
        .Field("Handle", &PlayerIk::Handle)
        .Field("HandlePosition", &PlayerIk::HandlePosition)
        .Field("HandleSpeed", &PlayerIk::HandleSpeed)
        .Field("Anim", &PlayerIk::Anim)
        .Field("LfootIkWeight", &PlayerIk::LfootIkWeight)
        .Field("RfootIkWeight", &PlayerIk::RfootIkWeight);
}

void PlayerIk::OnFirstFrame() {
    // Replaces any value set in the scene; without a controller on this object the
    // inverse-kinematics pass does nothing.
    Anim = GetComponent<AnimationController>();
}

void PlayerIk::OnFrame() {
    const float dt = scene().time.deltaTime;
    // Each step covers a share of the gap: at speed 5 and a frame time of 0.02, a gap of 10
    // shrinks by a tenth to 9. A speed of 0 leaves the board where it is.
    if (HoverBoard && HoverBoardPosition)
        HoverBoard->SetPosition(Lerp(HoverBoard->position(), HoverBoardPosition->position(), dt * HoverSpeed));
    if (Handle && HandlePosition)
        Handle->SetPosition(Lerp(Handle->position(), HandlePosition->position(), dt * HandleSpeed));
}

void PlayerIk::OnInverseKinematics(int) {
    AnimationController* anim = Anim.get();
    if (!anim) return;
    struct Pin {
        IkGoal goal;
        const Ref<Transform>* at;
        float weight;
    };
    // There are two weights for four limbs, so each hand shares the weight of the foot on its
    // side.
    const Pin pins[] = {{IkGoal::LeftFoot, &LfootPos, LfootIkWeight},
                        {IkGoal::RightFoot, &RfootPos, RfootIkWeight},
                        {IkGoal::LeftHand, &LhandPos, LfootIkWeight},
                        {IkGoal::RightHand, &RhandPos, RfootIkWeight}};
    for (const Pin& pin : pins) {
        if (Transform* goal = pin.at->get()) {
            anim->SetIkPosition(pin.goal, goal->position());
            anim->SetIkRotation(pin.goal, goal->rotation());
        }
        // The weights are written even when the goal is unset; only the position and rotation are
        // then left as they were.
        anim->SetIkPositionWeight(pin.goal, pin.weight);
        anim->SetIkRotationWeight(pin.goal, pin.weight);
    }
}

}  // namespace game
