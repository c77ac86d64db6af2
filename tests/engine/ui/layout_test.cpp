/*
 * Checks how anchors, offsets and sizes given in 1080 x 1920 reference units become screen
 * rectangles, and how points and moved transforms go back the other way. Each test changes an
 * element or the screen size, runs a layout pass through Frame() or Layout(), then compares the
 * result. The half-size screen, 540 x 960, gives a scale of 0.5 that shows up in the expected
 * numbers.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace islet::testing {
namespace {

class LayoutTest : public UiFixture {};

void ExpectRect(const ScreenRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

// The rectangle's corner is anchor point + offset - half the size. Top right on the reference
// screen: 1080 - 150 - 100 = 830. At half size the offset and the size shrink with the screen: 540
// - 75 - 50 = 415.
TEST_F(LayoutTest, AnchorsPlaceElementsOnScreensOfAnySize) {
    struct Case {
        const char* name;
        int width, height;
        Vec2 anchor, position;
        float x, y, size;
    } cases[] = {
        {"bottom left, reference screen", 1080, 1920, {0, 0}, {150, 150}, 50, 50, 200},
        {"top right, reference screen", 1080, 1920, {1, 1}, {-150, -150}, 830, 1670, 200},
        {"centre, reference screen", 1080, 1920, {0.5f, 0.5f}, {0, 0}, 440, 860, 200},
        {"bottom left, half-size screen", 540, 960, {0, 0}, {150, 150}, 25, 25, 100},
        {"top right, half-size screen", 540, 960, {1, 1}, {-150, -150}, 415, 835, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Of(scene).SetScreenSize(c.width, c.height);
        UiRect* rect = Element("Box", c.anchor, c.position, {200, 200});
        Frame();
        ExpectRect(rect->screenRect(), c.x, c.y, c.size, c.size);
        // Takes the box away so that the next case lays out a single element.
        scene.RemoveNow(rect->object());
    }
}

TEST_F(LayoutTest, StretchedAnchorsSpanTheParent) {
    // With anchors spread over the full width, size is added to the span: 1080 - 40 = 1040 wide,
    // leaving 20 on each side. The centre sits at 1920 - 50 = 1870, so the bottom edge is at 1820.
    UiRect* bar = Element("Bar", {0, 1}, {0, -50}, {-40, 100});
    bar->anchorMax = {1, 1};
    bar->Layout();
    ExpectRect(bar->screenRect(), 20, 1820, 1040, 100);
    UiRect* fill = Element("Fill", {0, 0}, {0, 0}, {0, 0}, &bar->transform());
    fill->anchorMax = {0.5f, 1};
    fill->pivot = {0, 0};
    // The fill spans half of the bar's rectangle, 1040 / 2 = 520, so the bar has to be laid out
    // before it.
    fill->Layout();
    ExpectRect(fill->screenRect(), 20, 1820, 520, 100);
}

// Canvas points are measured from the centre in reference units: (540 - 270) / 0.5 = 540 on the
// half-size screen.
TEST_F(LayoutTest, ScreenPointsBecomeCanvasPoints) {
    struct Case {
        int width, height;
        Vec2 screen, local;
    } cases[] = {
        {1080, 1920, {540, 960}, {0, 0}},
        {1080, 1920, {0, 0}, {-540, -960}},
        {540, 960, {540, 960}, {540, 960}},
        {540, 960, {270, 480}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " at " << c.screen.x << "," << c.screen.y);
        Input::Of(scene).SetScreenSize(c.width, c.height);
        // Picks up the new screen size without running a whole frame.
        canvas->Layout();
        Vec2 local = ScreenPointToLocalPoint(canvas->transform(), c.screen);
        EXPECT_NEAR(local.x, c.local.x, 1e-3f);
        EXPECT_NEAR(local.y, c.local.y, 1e-3f);
    }
}

TEST_F(LayoutTest, MovingTheTransformMovesTheElementAndKeepsItsAnchorOffset) {
    UiRect* coin = Element("Coin", {1, 1}, {-100, -100}, {50, 50});
    Frame();
    // Moving the transform makes the next pass derive the offset from it, 100 - 1080 = -980.
    // Writing the offset, as done further down, works the other way and moves the transform.
    coin->transform().SetPosition({100, 200, 0});
    Frame();
    EXPECT_NEAR(coin->screenRect().center().x, 100, 1e-3f);
    EXPECT_NEAR(coin->anchoredPosition.x, 100 - 1080, 1e-3f) << "read back from the transform";
    EXPECT_NEAR(coin->anchoredPosition.y, 200 - 1920, 1e-3f);
    // Written by code: the next pass moves it.
    coin->anchoredPosition = {-10, -10};
    Frame();
    EXPECT_NEAR(coin->screenRect().center().x, 1070, 1e-3f);
    // A narrower screen keeps the offset from the top-right anchor.
    Input::Of(scene).SetScreenSize(540, 960);
    Frame();
    // The offset of -10 is scaled by 0.5, hence 5 pixels from each edge.
    EXPECT_NEAR(coin->screenRect().center().x, 540 - 5, 1e-3f);
    EXPECT_NEAR(coin->screenRect().center().y, 960 - 5, 1e-3f);
}

}  // namespace
}  // namespace islet::testing

namespace islet::testing {
namespace {

TEST_F(LayoutTest, ARectangleOnTheCanvasItselfSpansTheScreen) {
    UiRect* own = canvas->object().AddComponent<UiRect>();
    // This size has no effect: on the canvas object the rectangle follows the screen, and children
    // are still placed against the full screen.
    own->size = {10, 10};
    UiRect* corner = Element("Corner", {1, 0}, {-50, 50}, {100, 100});
    Input::Of(scene).SetScreenSize(540, 960);
    Frame();
    ExpectRect(own->screenRect(), 0, 0, 540, 960);
    ExpectRect(corner->screenRect(), 540 - 50, 0, 50, 50);
    Vec2 local = ScreenPointToLocalPoint(own->transform(), {540, 960});
    EXPECT_NEAR(local.x, 540, 1e-3f);
    EXPECT_NEAR(local.y, 960, 1e-3f);
}

}  // namespace
}  // namespace islet::testing
