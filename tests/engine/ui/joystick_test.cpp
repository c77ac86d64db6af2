/*
 * Drives one on-screen stick with pointer drags, touches, arrow keys and scripted values, and
 * reads its two axes after each frame. Input is set first and Frame() then lets the stick take it
 * in, so the helpers pair the two. The cases also fix which source wins and when the axes return
 * to zero.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/joystick.h"
#include "tests/engine/ui/ui_fixture.h"

namespace islet::testing {
namespace {

// A 300 x 300 stick whose centre is at (300, 300) on the reference screen: its reach is 150 pixels.
class JoystickTest : public UiFixture {
protected:
    Joystick* stick = nullptr;

    // The closing Frame() lays the stick out before a press is tested against its rectangle, which
    // covers 150 to 450 on both axes.
    void SetUp() override {
        UiFixture::SetUp();
        UiRect* rect = Element("Joystick", {0, 0}, {300, 300}, {300, 300});
        stick = rect->object().AddComponent<Joystick>();
        Frame();
    }
    void Hold(Vec2 pixels) {
        Input::Of(scene).SetPointer(pixels, true);
        Frame();
    }
    void Release() {
        Input::Of(scene).SetPointer({0, 0}, false);
        Frame();
    }
};

void ExpectAxes(const Joystick& j, float h, float v) {
    EXPECT_NEAR(j.Horizontal(), h, 1e-4f);
    EXPECT_NEAR(j.Vertical(), v, 1e-4f);
}

// An axis is the offset from the centre divided by the reach: 375 - 300 = 75, and 75 / 150 = 0.5,
// with no rescaling for the dead zone. The diagonal drag gives (2, 2), which is cut to length 1,
// or about 0.707 on each axis. An offset of 10 gives 0.067 and reads as zero.
TEST_F(JoystickTest, ADragThatStartsInsideMovesTheStick) {
    struct Case {
        const char* name;
        Vec2 press, drag;
        float h, v;
    } cases[] = {
        {"right half way", {300, 300}, {375, 300}, 0.5f, 0},
        {"up all the way", {300, 300}, {300, 450}, 0, 1},
        {"beyond the reach is clamped", {300, 300}, {300 - 600, 300}, -1, 0},
        {"diagonal beyond the reach", {300, 300}, {600, 600}, std::sqrt(0.5f), std::sqrt(0.5f)},
        {"inside the dead zone", {300, 300}, {310, 300}, 0, 0},
        {"a drag from outside does nothing", {700, 700}, {300, 450}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Press and drag take separate frames because the place where the press began decides
        // whether the stick follows.
        Hold(c.press);
        Hold(c.drag);
        ExpectAxes(*stick, c.h, c.v);
        Release();
        ExpectAxes(*stick, 0, 0);
    }
}

TEST_F(JoystickTest, ArrowKeysAndTheScriptMoveIt) {
    Input& input = Input::Of(scene);
    input.PressKey("Right");
    Frame();
    ExpectAxes(*stick, 1, 0);
    input.PressKey("Up");
    Frame();
    // Two keys together would give (1, 1); the result is shortened to length 1, as for a diagonal
    // drag.
    ExpectAxes(*stick, std::sqrt(0.5f), std::sqrt(0.5f));
    input.ReleaseKey("Right");
    input.ReleaseKey("Up");
    Frame();
    ExpectAxes(*stick, 0, 0);
    input.SetScriptedJoystick({0, -0.6f}, true);
    Frame();
    ExpectAxes(*stick, 0, -0.6f);
    // Scripted values pass through the dead zone too: 0.05 reads as zero, while -0.6 above came
    // through unchanged.
    input.SetScriptedJoystick({0.05f, 0}, true);
    Frame();
    ExpectAxes(*stick, 0, 0);
    input.SetScriptedJoystick({0, 0}, false);
    Frame();
    ExpectAxes(*stick, 0, 0);
}

TEST_F(JoystickTest, ADragWinsOverKeysAndHidingTheStickZeroesIt) {
    Input::Of(scene).PressKey("Left");
    Hold({300, 300});
    Hold({300, 375});
    // With Left still held, the horizontal axis would be -1 if keys were mixed in; the drag alone
    // gives 75 / 150 = 0.5 upward.
    ExpectAxes(*stick, 0, 0.5f);
    EXPECT_TRUE(stick->dragging);
    EXPECT_NEAR(stick->handleOffset().y, 75, 1e-3f);
    // No frame runs before the checks, so deactivation itself has to reset the axes and end the
    // drag.
    stick->object().SetActive(false);
    ExpectAxes(*stick, 0, 0);
    EXPECT_FALSE(stick->dragging);
}

TEST_F(JoystickTest, ATouchThatBeganInsideHoldsTheStick) {
    Input& input = Input::Of(scene);
    input.SetTouches({Touch{7, {300, 300}, Touch::Phase::Began}});
    Frame();
    // The same id, 7, ties this move to the touch that began inside: (225 - 300) / 150 = -0.5.
    input.SetTouches({Touch{7, {225, 300}, Touch::Phase::Moved}});
    Frame();
    ExpectAxes(*stick, -0.5f, 0);
    input.SetTouches({Touch{7, {225, 300}, Touch::Phase::Ended}});
    Frame();
    ExpectAxes(*stick, 0, 0);
}

}  // namespace
}  // namespace islet::testing
