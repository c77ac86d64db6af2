/*
 * Draws debug lines into a scene and checks the debugLines list in its snapshot: the order of
 * drawing, the stored values and when a line drops out. With no live line the key itself is left
 * out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/debug_lines.h"
#include "engine/data/snapshot.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class SnapshotDebugLinesTest : public SceneFixture {};

TEST_F(SnapshotDebugLinesTest, LiveLinesAreListedAfterTheLog) {
    scene.CreateObject("Thing");
    Frame(0.5f);
    // Drawn at time 0.5 with a duration of 100, so its "until" is 100.5.
    DrawDebugLine(scene, {200, 0, 200}, {200, 0, 210}, Color(1, 1, 1, 1), 100);
    // A duration of 0 still lasts until the next frame runs, so the snapshot just below holds this
    // line too.
    DrawDebugLine(scene, {0, 1, 0}, {2, 1, 0}, Color(1, 0, 0, 0.5f), 0);
    auto json = nlohmann::json::parse(WriteSnapshot(scene));
    ASSERT_TRUE(json.contains("debugLines"));
    const auto& lines = json["debugLines"];
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["start"], nlohmann::json::parse("[200, 0, 200]"));
    EXPECT_EQ(lines[0]["end"], nlohmann::json::parse("[200, 0, 210]"));
    EXPECT_EQ(lines[0]["color"], nlohmann::json::parse("[1, 1, 1, 1]"));
    EXPECT_DOUBLE_EQ(lines[0]["until"].get<double>(), 100.5);
    EXPECT_EQ(lines[1]["color"], nlohmann::json::parse("[1, 0, 0, 0.5]"));

    // The moment's line is gone a frame later; the long one stays.
    Frame(0.5f);
    json = nlohmann::json::parse(WriteSnapshot(scene));
    EXPECT_EQ(json["debugLines"].size(), 1u);
}

TEST_F(SnapshotDebugLinesTest, ASceneWithoutLinesHasNoKey) {
    scene.CreateObject("Thing");
    Frame();
    EXPECT_THAT(WriteSnapshot(scene), Not(HasSubstr("debugLines")));
    DrawDebugLine(scene, {0, 0, 0}, {1, 0, 0}, Color::White(), 0);
    // This frame ends the zero-length line, and the key has to go with it rather than stay as an
    // empty list.
    Frame();
    EXPECT_THAT(WriteSnapshot(scene), Not(HasSubstr("debugLines")));
}

}  // namespace
}  // namespace islet::testing
