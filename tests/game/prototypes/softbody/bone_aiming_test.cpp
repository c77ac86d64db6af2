/*
 * Checks two components that pose a character by easing toward goals: BoneLookAt, which moves a
 * target toward its owner and turns bones after it, and PlayerIk, which moves a board toward an
 * anchor and hands limb goals to an animation controller. Tests run frames of a fixed 0.1 s, so
 * the share covered per frame is a round number that can be checked by hand. The fixture serves
 * the BoneLookAt tests; the PlayerIk test builds its own rider in the same scene and calls the
 * inverse kinematics hook directly.
 */
#include <gtest/gtest.h>

#include "engine/present/animation_controller.h"
#include "game/prototypes/softbody/bone_look_at.h"
#include "game/prototypes/softbody/player_ik.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Quat;
using islet::Vec3;

class BoneAimingTest : public islet::testing::SceneFixture {
protected:
    BoneLookAt* aim = nullptr;
    islet::Transform* target = nullptr;
    islet::Transform* bone = nullptr;

    // Owner and target share height 2 and lie 10 units apart along x, so the aim is plain +x, a 90
    // degree turn from the unrotated bone.
    void SetUp() override {
        islet::SceneObject* owner = scene.CreateObject("Owner");
        owner->transform().localPosition = {10, 2, 0};
        target = &scene.CreateObject("Target")->transform();
        target->localPosition = {0, 2, 0};
        bone = &scene.CreateObject("Bone")->transform();
        aim = owner->AddComponent<BoneLookAt>();
        aim->Target = target;
        aim->Bones = {bone};
    }
};

TEST_F(BoneAimingTest, AtATenthOfASecondTheTargetCoversFortyPercentAndTheBoneHalfItsTurn) {
    aim->Spring = 10;  // reaches the aim in one frame of 0.1 s
    Frame(0.1f);
    EXPECT_NE(bone->object().GetComponent<BoneSpringWeight>(), nullptr) << "each bone gets its marker";
    EXPECT_NEAR(target->position().x, 4, 1e-4f) << "40 % of the way to the owner";
    EXPECT_NEAR(target->position().y, 2, 1e-6f) << "at its own height";
    const Quat facing = islet::LookRotation(Vec3(1, 0, 0));
    EXPECT_NEAR(islet::AngleBetween(target->rotation(), facing), 0, 0.05f) << "turned toward the owner";
    EXPECT_NEAR(islet::AngleBetween(bone->rotation(), facing), 45, 0.5f) << "half of a 90 degree turn";
    Frame(0.1f);
    // The share applies to what is left: from 4 there are 6 units to go, and 40 % of them brings
    // the target to 6.4. The bone likewise halves its remaining 45 degrees to 22.5.
    EXPECT_NEAR(target->position().x, 4 + 6 * 0.4f, 1e-4f);
    EXPECT_NEAR(islet::AngleBetween(bone->rotation(), facing), 22.5f, 0.5f);
}

TEST_F(BoneAimingTest, WithoutSpringTheTargetKeepsItsRotationAndTheBonesStillEase) {
    aim->Spring = 0;
    aim->of = islet::EulerToQuat(Vec3(0, 90, 0));
    Frames(3, 0.1f);
    EXPECT_NEAR(islet::AngleBetween(target->rotation(), Quat(1, 0, 0, 0)), 0, 1e-3f);
    // Three frames halve the angle three times: 90, 45, 22.5, 11.25 degrees.
    EXPECT_NEAR(islet::AngleBetween(bone->rotation(), aim->of), 90 * 0.125f, 0.5f) << "three halvings";
}

TEST_F(BoneAimingTest, ATargetOnTheOwnerKeepsItsAim) {
    // With the target exactly on the owner there is no direction to look along, so the rotation
    // has to stay as it was and remain a valid one.
    target->localPosition = {10, 2, 0};
    aim->Spring = 10;
    Frame(0.1f);
    EXPECT_NEAR(islet::AngleBetween(target->rotation(), Quat(1, 0, 0, 0)), 0, 1e-3f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(BoneAimingTest, TheRiderPinsHandsAndFeetOnlyWithAController) {
    islet::SceneObject* rider = scene.CreateObject("Rider");
    auto* ik = rider->AddComponent<PlayerIk>();
    islet::Transform* foot = &scene.CreateObject("Foot")->transform();
    foot->localPosition = {1, 2, 3};
    // Only the left foot gets a position object; the other limbs stay unset, and the hook has to
    // cope with that as well.
    ik->LfootPos = foot;
    ik->LfootIkWeight = 0.7f;
    islet::Transform* board = &scene.CreateObject("Board")->transform();
    islet::Transform* anchor = &scene.CreateObject("Anchor")->transform();
    anchor->localPosition = {0, 0, 10};
    ik->HoverBoard = board;
    ik->HoverBoardPosition = anchor;
    // Speed 2 times a 0.1 s frame gives a share of 0.2, which moves the board from z 0 to 2 of the
    // anchor's 10.
    ik->HoverSpeed = 2;
    Frame(0.1f);
    EXPECT_NEAR(board->position().z, 2, 1e-5f) << "20 % toward the anchor";
    EXPECT_FALSE(ik->Anim);
    static_cast<islet::Component*>(ik)->OnInverseKinematics(0);  // no controller: nothing to set, no fault

    auto* controller = rider->AddComponent<islet::AnimationController>();
    ik->Anim = controller;
    // Calling the hook directly fills the controller's goals at once, so they can be read back
    // without another frame.
    static_cast<islet::Component*>(ik)->OnInverseKinematics(0);
    const islet::IkTarget& left = controller->ikGoal(islet::IkGoal::LeftFoot);
    EXPECT_EQ(left.position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(left.positionWeight, 0.7f);
    EXPECT_FLOAT_EQ(controller->ikGoal(islet::IkGoal::LeftHand).rotationWeight, 0.7f) << "the hand shares the foot's";
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace game
