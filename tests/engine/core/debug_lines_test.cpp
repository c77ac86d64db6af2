/*
 * Checks how long a debug line stays listed after DrawDebugLine. The tests draw lines, run frames
 * in fixed steps and read the list back through DebugLines::Of, since expiry happens as the
 * scene's frames run.
 */
#include "engine/core/debug_lines.h"

#include <gtest/gtest.h>

#include "tests/support/scene_fixture.h"

namespace islet::testing {
namespace {

class DebugLinesTest : public SceneFixture {};

TEST_F(DebugLinesTest, ALineLastsItsDurationOfScaledTime) {
    struct Case {
        const char* name;
        float duration;
        float timeScale;
        int framesSeen;  // frames of 0.25 s, counting the one that asks for it
    } cases[] = {
        {"one second", 1.0f, 1, 4},
        {"a moment lasts its frame", 0.0f, 1, 1},
        {"a negative duration is a moment", -3.0f, 1, 1},
        {"half speed doubles the frames", 1.0f, 0.5f, 8},
    };
    // At half speed a 0.25 s frame spends 0.125 s of a line's second, so it is seen for 8 frames
    // rather than 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene local;
        local.time.timeScale = c.timeScale;
        local.RunFrame(0.25f);
        DrawDebugLine(local, {0, 0, 0}, {1, 0, 0}, Color::White(), c.duration);
        int seen = 0;
        // The limit of 100 turns a line that never expires into a failed count instead of an
        // endless loop.
        while (!DebugLines::Of(local).lines().empty() && seen < 100) {
            ++seen;
            local.RunFrame(0.25f);
        }
        EXPECT_EQ(seen, c.framesSeen);
    }
}

TEST_F(DebugLinesTest, LinesKeepTheirEndsColourAndOrder) {
    Frame();
    DrawDebugLine(scene, {1, 2, 3}, {4, 5, 6}, Color(1, 0, 0, 1), 10);
    DrawDebugLine(scene, {0, 0, 0}, {0, 1, 0}, Color(0, 0, 1, 0.5f), 1);
    // Two seconds outlast the second line but not the first.
    RunFor(2);
    const auto& lines = DebugLines::Of(scene).lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].start, Vec3(1, 2, 3));
    EXPECT_EQ(lines[0].end, Vec3(4, 5, 6));
    EXPECT_EQ(lines[0].color.r, 1);
    EXPECT_EQ(lines[0].color.g, 0);
}

TEST_F(DebugLinesTest, ClearingTheSceneRemovesEveryLine) {
    DrawDebugLine(scene, {0, 0, 0}, {1, 1, 1}, Color::White(), 100);
    scene.Clear();
    EXPECT_TRUE(DebugLines::Of(scene).lines().empty());
}

}  // namespace
}  // namespace islet::testing
