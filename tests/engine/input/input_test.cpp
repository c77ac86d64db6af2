/*
 * Drives Input with made-up keys, pointer states and touches and checks what it reports frame by
 * frame. The setters only hand over new state, and Frame has to run before the queries reflect it.
 * Presses and releases are reported for one frame, while held keys and the pointer keep their
 * state until a setter changes it. Touches differ: they move on by themselves when no new ones are
 * set.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {
namespace {

class InputTest : public SceneFixture {
protected:
    // Bound to the Input that belongs to this scene, the one that Frame brings up to date.
    Input& input = Input::Of(scene);
};

TEST_F(InputTest, KeysGoDownAreHeldAndGoUpOneFrameEach) {
    // The rows are one continuous story, as each starts from the key state the row before left. A
    // null name means no such call in that frame.
    struct Step {
        const char* press;
        const char* release;
        bool down, held, up;
    } steps[] = {
        {"Space", nullptr, true, true, false},
        {nullptr, nullptr, false, true, false},
        {"Space", nullptr, false, true, false},  // a repeat while held is not a new press
        {nullptr, "Space", false, false, true},
        {nullptr, nullptr, false, false, false},
        {nullptr, "Space", false, false, false},  // letting go of a key that is up does nothing
    };
    int frame = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(++frame);
        if (s.press) input.PressKey(s.press);
        if (s.release) input.ReleaseKey(s.release);
        Frame();
        EXPECT_EQ(input.GetKeyDown("Space"), s.down);
        EXPECT_EQ(input.GetKey("Space"), s.held);
        EXPECT_EQ(input.GetKeyUp("Space"), s.up);
    }
}

TEST_F(InputTest, ArrowKeysMakeTheNamedAxes) {
    input.PressKey("Right");
    input.PressKey("Down");
    Frame();
    EXPECT_EQ(input.GetAxis("Horizontal"), 1);
    EXPECT_EQ(input.GetAxis("Vertical"), -1);
    // Right is still held from the first frame, so adding Left gives 1 - 1 = 0.
    input.PressKey("Left");
    Frame();
    EXPECT_EQ(input.GetAxis("Horizontal"), 0) << "both arrows cancel";
    EXPECT_EQ(input.GetAxis("Mouse X"), 0);
}

TEST_F(InputTest, ThePointerPressesHoldsAndReleases) {
    input.SetPointer({10, 20}, true);
    Frame();
    EXPECT_TRUE(input.pointerPressedThisFrame());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), Vec2(10, 20));
    // Setting the pointer again while it is down moves it but does not count as a new press.
    input.SetPointer({30, 20}, true);
    Frame();
    EXPECT_FALSE(input.pointerPressedThisFrame());
    EXPECT_EQ(input.pointerPosition(), Vec2(30, 20));
    input.SetPointer({30, 20}, false);
    Frame();
    EXPECT_TRUE(input.pointerReleasedThisFrame());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.screenWidth(), 1080);
    EXPECT_EQ(input.screenHeight(), 1920);
}

}  // namespace
}  // namespace islet::testing

namespace islet::testing {
namespace {

TEST_F(InputTest, ThePrimaryPointerIsTheMouseElseTheFirstTouch) {
    // These rows also run in order on one Input. The first follows the finger listed first,
    // although a second one lands in the same frame, and the fourth shows the mouse at (40, 40)
    // winning over a finger at (1, 1).
    struct Step {
        const char* name;
        bool mouse;
        std::vector<Touch> touches;
        bool pressed, held, released;
        Vec2 at;
    } steps[] = {
        {"finger down", false, {Touch{1, {5, 6}, Touch::Phase::Began}, Touch{2, {50, 60}, Touch::Phase::Began}}, true, true, false, {5, 6}},
        {"finger moves", false, {Touch{1, {7, 6}, Touch::Phase::Moved}}, false, true, false, {7, 6}},
        {"finger up", false, {Touch{1, {7, 6}, Touch::Phase::Ended}}, false, false, true, {7, 6}},
        {"mouse down over a resting finger", true, {Touch{3, {1, 1}, Touch::Phase::Stationary}}, true, true, false, {40, 40}},
        {"nothing", false, {}, false, false, false, {40, 40}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The mouse position is set in all rows, even with its button up, so (40, 40) is what
        // remains when there is no touch to report.
        input.SetPointer({40, 40}, s.mouse);
        input.SetTouches(s.touches);
        Frame();
        // Only the last row gets here: the mouse held in the row before is let go, which is
        // reported for one frame before the idle state the row expects.
        if (!s.mouse && input.pointerReleasedThisFrame()) Frame();  // let the mouse's release pass first
        EXPECT_EQ(input.primaryPressedThisFrame(), s.pressed);
        EXPECT_EQ(input.primaryHeld(), s.held);
        EXPECT_EQ(input.primaryReleasedThisFrame(), s.released);
        EXPECT_EQ(input.primaryPosition(), s.at);
    }
    EXPECT_EQ(input.touchCount(), 0);
    // An index past the end gives an empty touch with id 0, so callers need not check the count
    // first.
    EXPECT_EQ(input.GetTouch(3).id, 0);
}

}  // namespace
}  // namespace islet::testing

namespace islet::testing {
namespace {

TEST_F(InputTest, TouchesNotSetAgainRestAndEndedOnesGo) {
    input.SetTouches({Touch{1, {5, 5}, Touch::Phase::Began}, Touch{2, {9, 9}, Touch::Phase::Ended}});
    Frame();
    EXPECT_EQ(input.touchCount(), 2);
    // SetTouches is not called before this frame. The touch that ended has been shown once and is
    // dropped, and the one that began stays on as Stationary.
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, Touch::Phase::Stationary);
    EXPECT_FALSE(input.primaryPressedThisFrame()) << "a touch begins once";
}

}  // namespace
}  // namespace islet::testing
