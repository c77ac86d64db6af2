/*
 * Turns a simulated screen between upright and landscape and checks that a joystick element takes
 * its landscape rectangle and later gets its upright one back. The upright values are set on the
 * UiRect itself and the landscape ones on the OrientationLayout beside it, which writes to that
 * same rectangle. A new screen size takes effect through the frames run after it.
 */
#include "engine/ui/orientation_layout.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "tests/support/scene_fixture.h"

namespace islet {
namespace {

class OrientationLayoutTest : public testing::SceneFixture {
protected:
    UiRect* rect = nullptr;
    OrientationLayout* turn = nullptr;

    void Build(int width, int height) {
        // The size is set before the elements exist, so the layout's first frame already sees the
        // starting orientation.
        Input::Of(scene).SetScreenSize(width, height);
        SceneObject* canvas = scene.CreateObject("Hud");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UiRect>();
        SceneObject* stick = scene.CreateObject("Joystick", &canvas->transform());
        rect = stick->AddComponent<UiRect>();
        rect->anchorMin = rect->anchorMax = {0.5f, 0};
        rect->pivot = {0.5f, 0};
        rect->anchoredPosition = {0, 120};
        rect->size = {420, 420};
        turn = stick->AddComponent<OrientationLayout>();
        turn->landscapeAnchorMin = turn->landscapeAnchorMax = {0, 0};
        turn->landscapePivot = {0, 0};
        turn->landscapePosition = {70, 70};
        turn->landscapeSize = {400, 400};
        Frame();
    }
    void Turn(int width, int height) {
        Input::Of(scene).SetScreenSize(width, height);
        Frames(2);
    }
};

TEST_F(OrientationLayoutTest, TurningThePhoneMovesTheElementAndTurningBackReturnsIt) {
    for (bool startInLandscape : {false, true}) {
        SCOPED_TRACE(startInLandscape ? "started in landscape" : "started upright");
        scene.Clear();
        startInLandscape ? Build(1280, 720) : Build(720, 1280);
        // The second round would fail if a turn had overwritten the remembered upright values with
        // landscape ones.
        for (int round = 0; round < 2; ++round) {
            Turn(1280, 720);
            EXPECT_TRUE(turn->inLandscape());
            ScreenRect r = rect->screenRect();
            // The landscape width is 400 canvas units, so the measured width gives the canvas
            // scale, by which the offset of 70 must grow too.
            float scale = r.width / 400;
            EXPECT_NEAR(r.x, 70 * scale, 0.5f);
            EXPECT_NEAR(r.y, 70 * scale, 0.5f);
            Turn(720, 1280);
            EXPECT_FALSE(turn->inLandscape());
            EXPECT_EQ(rect->anchorMin, Vec2(0.5f, 0));
            EXPECT_EQ(rect->anchoredPosition, Vec2(0, 120));
            EXPECT_EQ(rect->size, Vec2(420, 420));
            r = rect->screenRect();
            EXPECT_NEAR(r.x + r.width / 2, 360, 0.5f) << "back in the middle";
        }
    }
}

}  // namespace
}  // namespace islet
