/*
 * Checks that a texture ignores writes outside its bounds and that immediate draw commands record
 * their settings and are dropped by the next frame.
 */
#include <gtest/gtest.h>

#include "engine/ui/screen_draw.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {
namespace {

class ScreenDrawTest : public SceneFixture {};

TEST_F(ScreenDrawTest, CommandsKeepTheirColourAndLastOneFrame) {
    Texture2D white(1, 1);
    white.SetPixel(0, 0, Color::White());
    // Outside the 1 x 1 texture: the write changes nothing, and reading the same place gives a
    // clear colour.
    white.SetPixel(3, 3, Color::Black());
    white.Apply();
    EXPECT_EQ(white.appliedPixels(), std::vector<Color>{Color::White()});
    EXPECT_EQ(white.GetPixel(3, 3), Color::Clear());

    ScreenDraw& draw = ScreenDraw::Of(scene);
    Frame();
    draw.color = Color(1, 0, 0, 0.5f);
    draw.DrawTexture({0, 0, 10, 2}, &white);
    // Changing the colour here must not touch the first command, which took its colour when it was
    // issued.
    draw.color = Color::White();
    draw.DrawTexture({8, 0, 2, 10}, &white);
    ASSERT_EQ(draw.commands().size(), 2u);
    EXPECT_EQ(draw.commands()[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(draw.commands()[1].rect, (TopLeftRect{8, 0, 2, 10}));
    Frame();
    EXPECT_TRUE(draw.commands().empty()) << "each frame draws what it asked for";
}

}  // namespace
}  // namespace islet::testing
