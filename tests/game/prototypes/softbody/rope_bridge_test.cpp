/*
 * Checks a rope simulated as a chain of points, RopeBridge, and the small Rope component that
 * removes an object's roll. The bridge builds its points on the first frame, moves them in physics
 * steps, corrects their spacing and draws them through a LineRenderer. Tests therefore either
 * build without a step, call ApplyConstraint on points set by hand, or run frames of 0.02 s that
 * hold one physics step. Results are read from ropeSegments, where posNow is the current position
 * and posOld the one before it, and from the line.
 */
#include "game/prototypes/softbody/rope_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/present/line_renderer.h"
#include "game/prototypes/softbody/rope.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using namespace islet;
using RopeSegment = RopeBridge::RopeSegment;

// Compares axis by axis, so a failure names the axis that is off.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RopeBridgeTest : public islet::testing::SceneFixture {
protected:
    SceneObject* start = nullptr;
    SceneObject* end = nullptr;
    RopeBridge* rope = nullptr;
    LineRenderer* line = nullptr;

    // The end stays at the origin until a test moves it. Both ends have to be set before the first
    // frame, because the rope is built then.
    void SetUp() override {
        start = scene.CreateObject("Start");
        start->transform().SetPosition({0, 10, 0});
        end = scene.CreateObject("End");
        SceneObject* holder = scene.CreateObject("Bridge");
        line = holder->AddComponent<LineRenderer>();
        rope = holder->AddComponent<RopeBridge>();
        rope->StartPoint = &start->transform();
        rope->EndPoint = &end->transform();
    }

    // Builds the rope on the first frame without letting a physics step run.
    void Build() {
        // A step of 1000 s is far longer than the frame, so no physics step falls due. Going back
        // to 0.02 lets a later Frame(0.02f) run one.
        scene.time.fixedDeltaTime = 1000;
        Frame();
        scene.time.fixedDeltaTime = 0.02f;
    }
};

TEST_F(RopeBridgeTest, ThirtyFivePointsHangEightAndAHalfUnitsStraightDown) {
    // 35 points have 34 gaps of 0.25, so the rope is 8.5 long, and 10 - 8.5 = 1.5 puts the end
    // exactly where the last point hangs.
    end->transform().SetPosition({0, 1.5f, 0});
    Build();
    ASSERT_EQ(rope->ropeSegments.size(), 35u);
    for (std::size_t i = 0; i < rope->ropeSegments.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(rope->ropeSegments[i].posNow, {0, 10 - 0.25f * static_cast<float>(i), 0});
        // Equal old and current positions mean the rope starts without motion.
        EXPECT_EQ(rope->ropeSegments[i].posOld, rope->ropeSegments[i].posNow);
    }
    EXPECT_NEAR(glm::length(rope->ropeSegments.back().posNow - rope->ropeSegments.front().posNow), 8.5f, 1e-4f);
    EXPECT_EQ(rope->lineRenderer.get(), line);
    EXPECT_EQ(line->positionCount(), 35) << "drawn on the frame it is built";
    EXPECT_FLOAT_EQ(line->startWidth, 0.1f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.1f);
}

TEST_F(RopeBridgeTest, APairAtRestDistanceGetsNoCorrection) {
    end->transform().SetPosition({0, 1.5f, 0});
    Build();
    std::vector<RopeSegment> before = rope->ropeSegments;
    rope->ApplyConstraint();
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        // Exact comparison works because multiples of 0.25 at this size have no rounding error in
        // a float, so a pair at rest has an error of exactly 0.
        EXPECT_EQ(rope->ropeSegments[i].posNow, before[i].posNow);
        EXPECT_EQ(rope->ropeSegments[i].posOld, before[i].posOld);
    }
}

TEST_F(RopeBridgeTest, ThePairAfterThePinnedStartTakesTheWholeCorrectionTheOthersShareIt) {
    struct Case {
        const char* name;
        float middleY, endY;  // start at y 0
        float expectMiddleY, expectEndY;
    } cases[] = {
        // Start-middle at rest; middle-end 0.5 apart: each of the pair moves half the 0.25 error.
        {"too long", -0.25f, -0.75f, -0.375f, -0.625f},
        // Start-middle 0.1 apart: the middle alone goes to 0.25; then middle-end (0.25) is at rest.
        {"too short at the start", -0.1f, -0.5f, -0.25f, -0.5f},
        // Middle-end 0.1 apart after the first pair: pushed apart by half of 0.15 each.
        {"too short further on", -0.25f, -0.35f, -0.175f, -0.425f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start->transform().SetPosition({0, 0, 0});
        end->transform().SetPosition({0, c.endY, 0});
        // The points are set by hand and no frame runs, so the rope is not built over them. The
        // last starts at y 7, away from the end, to show that ApplyConstraint pins it.
        rope->ropeSegments = {RopeSegment({0, 0, 0}), RopeSegment({0, c.middleY, 0}), RopeSegment({0, 7, 0})};
        rope->ApplyConstraint();
        ExpectNear(rope->ropeSegments[0].posNow, {0, 0, 0});
        ExpectNear(rope->ropeSegments[1].posNow, {0, c.expectMiddleY, 0});
        // The end is pinned before the pairs are corrected, so the last pair may move it off
        // again. In the first case it is pinned at -0.75, the gap to -0.25 is 0.5, and half of the
        // 0.25 error leaves it at -0.625.
        ExpectNear(rope->ropeSegments[2].posNow, {0, c.expectEndY, 0});
        EXPECT_EQ(rope->ropeSegments[2].posOld, Vec3(0, 7, 0)) << "pinning moves the position only";
    }
}

TEST_F(RopeBridgeTest, AMovedStartDragsTheRopeOnTheNextPhysicsStep) {
    end->transform().SetPosition({0, 1.5f, 0});
    Build();
    start->transform().SetPosition({1, 10, 0});
    // One frame of 0.02 s holds one physics step, so everything below has to happen within that
    // step.
    Frame(0.02f);
    ExpectNear(rope->ropeSegments[0].posNow, {1, 10, 0});
    EXPECT_GT(rope->ropeSegments[1].posNow.x, 0.5f) << "the next point follows through the constraint";
    // Index 17 is the middle of the points 0 to 34.
    EXPECT_GT(rope->ropeSegments[17].posNow.x, 0.0f) << "and the middle of the rope with it";
    EXPECT_EQ(line->GetPosition(0), rope->ropeSegments[0].posNow) << "the line shows the rope after the step";
}

TEST_F(RopeBridgeTest, TheRopeSagsUnderGravityBetweenItsEnds) {
    start->transform().SetPosition({-3, 5, 0});
    end->transform().SetPosition({3, 5, 0});
    // Despite its name segmentLength is the number of points. The distance between neighbours is a
    // separate 0.25, so 35 gives 34 * 0.25 = 8.5 units.
    rope->segmentLength = 35;
    Frame();
    // Five seconds give the swinging rope time to come close to rest before its shape is measured.
    RunFor(5.0);
    float lowest = 5;
    for (const RopeSegment& segment : rope->ropeSegments) lowest = std::min(lowest, segment.posNow.y);
    EXPECT_LT(lowest, 3.0f) << "8.5 units of rope over a 6-unit span hang well below the ends";
    ExpectNear(rope->ropeSegments.front().posNow, {-3, 5, 0});
    // The looser tolerance is for the last pair's correction, which comes after the end is pinned
    // and can pull the point slightly away.
    ExpectNear(rope->ropeSegments.back().posNow, {3, 5, 0}, 0.05f);
    for (std::size_t i = 0; i + 1 < rope->ropeSegments.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(glm::length(rope->ropeSegments[i + 1].posNow - rope->ropeSegments[i].posNow), 0.25f, 0.02f);
    }
}

TEST_F(RopeBridgeTest, ARopeOfOnePointIsPinnedToTheStartThenTheEnd) {
    // With one point the first and last segment are the same element and there are no pairs to
    // correct.
    rope->segmentLength = 1;
    end->transform().SetPosition({4, 2, 0});
    Build();
    ASSERT_EQ(rope->ropeSegments.size(), 1u);
    ExpectNear(rope->ropeSegments[0].posNow, {0, 10, 0});
    Frame(0.02f);
    // Both pins write to the same point, start first, so the end's position is what remains.
    ExpectNear(rope->ropeSegments[0].posNow, {4, 2, 0});
    // Pinning leaves posOld alone, so it still holds the position from before the step.
    ExpectNear(rope->ropeSegments[0].posOld, {0, 10, 0});
    EXPECT_EQ(line->positionCount(), 1);
}

TEST_F(RopeBridgeTest, ARopeWithoutAStartIsNotBuiltAndSaysSo) {
    rope->StartPoint = nullptr;
    Frame(0.02f);
    Frame(0.02f);
    EXPECT_TRUE(rope->ropeSegments.empty());
    EXPECT_EQ(line->positionCount(), 0);
    // Two frames ran but there is one error, so the missing start is reported once and not on each
    // frame or step.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "/Bridge: RopeBridge has no StartPoint, no rope built");
}

TEST_F(RopeBridgeTest, ALongerSegmentLengthAfterBuildingDrawsAndMovesOnlyTheBuiltRope) {
    end->transform().SetPosition({0, 1.5f, 0});
    Build();
    // A loop bounded by segmentLength would now run to 50 and read 15 points past the end; the
    // number of built points has to be the limit.
    rope->segmentLength = 50;
    Frame(0.02f);
    EXPECT_EQ(rope->ropeSegments.size(), 35u);
    EXPECT_EQ(line->positionCount(), 35);
}

class RopeTest : public islet::testing::SceneFixture {};

TEST_F(RopeTest, AfterTheFrameTheObjectKeepsPitchAndYawAndLosesRoll) {
    SceneObject* parent = scene.CreateObject("Post");
    // The rolled parent makes the flag's local angles differ from its world angles, so the result
    // has to be read as local ones.
    parent->transform().SetEulerAngles({0, 0, 40});
    SceneObject* flag = scene.CreateObject("Flag", &parent->transform());
    flag->AddComponent<Rope>();
    flag->transform().SetEulerAngles({20, 30, 15});
    Frame();
    Vec3 local = flag->transform().localEulerAngles();
    EXPECT_NEAR(local.x, 20, 1e-3f);
    EXPECT_NEAR(local.y, 30, 1e-3f);
    // Adding 360 and taking the remainder lets a roll given as a full turn count as 0.
    EXPECT_NEAR(std::fmod(local.z + 360.0f, 360.0f), 0, 1e-3f);
}

}  // namespace
}  // namespace game
