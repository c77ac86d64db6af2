/*
 * Checks which trigger groups, price signs and side areas of the tutorial farm are shown at each
 * stage. The fixture wires one TutorialFarm to plain objects, and the tests read their active
 * flags. The first frame hides the trigger groups; after it, UnlockTriggers reveals both sides on
 * purchase, while CompleteTutorialFarm restores a saved game and reveals a side only if its area
 * has not been opened yet. Both calls also hide the tutorial canvas.
 */
#include <gtest/gtest.h>

#include "game/progress/tutorial_farm.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::SceneObject;

class TutorialFarmTest : public islet::testing::SceneFixture {
protected:
    TutorialFarm* farm = nullptr;
    SceneObject *triggers, *right, *left, *rightPrice, *leftPrice, *canvas, *side1, *side2;

    void SetUp() override {
        triggers = scene.CreateObject("Triggers");
        right = scene.CreateObject("RightTriggers");
        left = scene.CreateObject("LeftTriggers");
        rightPrice = scene.CreateObject("RightPrice");
        leftPrice = scene.CreateObject("LeftPrice");
        canvas = scene.CreateObject("TutorialCanvas");
        side1 = scene.CreateObject("Side1");
        side2 = scene.CreateObject("Side2");
        // The prices start hidden, so seeing them active later can only come from the farm's own
        // calls.
        rightPrice->SetActive(false);
        leftPrice->SetActive(false);
        farm = scene.CreateObject("TutorialFarm")->AddComponent<TutorialFarm>();
        // The references are filled in after the component is added, which works because the farm
        // first uses them on its first frame. A test must not run a frame before this is done.
        farm->triggers = triggers;
        farm->rightTriggers = right;
        farm->leftTriggers = left;
        farm->rightPrice = rightPrice;
        farm->leftPrice = leftPrice;
        farm->tutorialCanvas = canvas;
        farm->side1 = side1;
        farm->side2 = side2;
    }
};

TEST_F(TutorialFarmTest, FirstFrameHidesTheTriggerGroupsAndBuyingShowsBothSides) {
    Frame();
    EXPECT_FALSE(triggers->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    EXPECT_FALSE(left->activeSelf());
    EXPECT_TRUE(canvas->activeSelf());
    farm->UnlockTriggers();
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_TRUE(right->activeSelf());
    EXPECT_TRUE(left->activeSelf());
    EXPECT_TRUE(rightPrice->activeSelf());
    EXPECT_TRUE(leftPrice->activeSelf());
    EXPECT_FALSE(triggers->activeSelf()) << "never shown again";
}

TEST_F(TutorialFarmTest, RestoreRevealsOnlyThePointsWhoseAreaIsNotActive) {
    struct Case {
        bool side1Active, side2Active;
        bool rightShown, leftShown;
    } cases[] = {
        {true, true, false, false},
        {false, true, true, false},
        {true, false, false, true},
        {false, false, true, true},
    };
    // The first-frame hiding has to be over before the cases start, or it could hide what a
    // restore has just shown.
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "side1 " << c.side1Active << ", side2 " << c.side2Active);
        // The restore is only checked for what it reveals, so each case starts with everything
        // hidden and the canvas on; otherwise a side shown in one case would carry over into the
        // next.
        for (SceneObject* o : {right, left, rightPrice, leftPrice}) o->SetActive(false);
        canvas->SetActive(true);
        side1->SetActive(c.side1Active);
        side2->SetActive(c.side2Active);
        farm->CompleteTutorialFarm();
        EXPECT_FALSE(canvas->activeSelf());
        EXPECT_EQ(right->activeSelf(), c.rightShown);
        EXPECT_EQ(rightPrice->activeSelf(), c.rightShown);
        EXPECT_EQ(left->activeSelf(), c.leftShown);
        EXPECT_EQ(leftPrice->activeSelf(), c.leftShown);
    }
}

}  // namespace
}  // namespace game
