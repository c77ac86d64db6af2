// The debug overlay's share of the debug lines: every live line becomes one
// segment in its own colour, and a scene without any adds nothing.

#include <gtest/gtest.h>

#include "apps/islet/window/debug_shapes.h"
#include "apps/islet/window/draw_list.h"
#include "engine/core/debug_lines.h"
#include "engine/core/scene.h"

namespace islet::window {
namespace {

TEST(DebugLinesPaint, EachLiveLineIsOneSegmentInItsColour) {
    Scene scene;
    DrawList list;
    PaintDebugLines(scene, list);
    EXPECT_TRUE(list.debugLines.empty());

    scene.RunFrame(0.1f);
    DrawDebugLine(scene, {200, 0, 200}, {200, 0, 210}, Color(1, 1, 1, 1), 100);
    DrawDebugLine(scene, {0, 2, 0}, {4, 2, 0}, Color(1, 0, 0, 0.5f), 0);
    PaintDebugLines(scene, list);
    ASSERT_EQ(list.debugLines.size(), 4u);
    EXPECT_NEAR(list.debugLines[0].position.x, 200, 1e-4);
    EXPECT_NEAR(list.debugLines[1].position.z, 210, 1e-4);
    EXPECT_EQ(list.debugLines[2].color, Vec4(1, 0, 0, 0.5f));
    EXPECT_NEAR(list.debugLines[3].position.x, 4, 1e-4);

    // The moment's line is gone by the next frame.
    scene.RunFrame(0.1f);
    list.debugLines.clear();
    PaintDebugLines(scene, list);
    EXPECT_EQ(list.debugLines.size(), 2u);
}

}  // namespace
}  // namespace islet::window
