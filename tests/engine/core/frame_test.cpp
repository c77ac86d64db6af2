/*
 * Checks how a frame's time becomes scaled time and fixed physics steps, along with random ranges,
 * transform parenting and Euler conversions. A frame adds its scaled time to an accumulator, and a
 * physics step runs for each 0.02 s held there, up to a limit per frame. What is left over carries
 * into the next frame, so equal frames can run different numbers of steps.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/probe.h"

namespace islet::testing {
namespace {

class FrameTest : public SceneFixture {};

TEST_F(FrameTest, PhysicsStepsPerFrameFollowTheAccumulator) {
    struct Case {
        const char* name;
        float frameTime;
        int frames;
        std::vector<int> steps;
    } cases[] = {
        {"half step", 0.01f, 4, {0, 1, 0, 1}},
        {"one step", 0.02f, 3, {1, 1, 1}},
        {"two and a half", 0.05f, 4, {2, 3, 2, 3}},
        {"long hitch is capped", 1.0f, 2, {8, 8}},
    };
    // Frames of 0.05 s run 2 steps and keep 0.01 s, then have 0.06 s for 3 steps. A frame of 1 s
    // would owe 50 steps but runs 8.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene local;
        std::vector<int> steps;
        for (int i = 0; i < c.frames; ++i) {
            local.RunFrame(c.frameTime);
            steps.push_back(local.time.physicsStepsThisFrame);
        }
        EXPECT_EQ(steps, c.steps);
    }
}

TEST_F(FrameTest, TimeScaleAppliesToFrameAndPhysicsTime) {
    scene.time.timeScale = 0.5f;
    Frame(0.04f);
    EXPECT_FLOAT_EQ(scene.time.deltaTime, 0.02f);
    EXPECT_FLOAT_EQ(scene.time.unscaledDeltaTime, 0.04f);
    // 0.04 s at half speed is 0.02 s, exactly one step.
    EXPECT_EQ(scene.time.physicsStepsThisFrame, 1);
    scene.time.timeScale = 0;
    Frame(0.04f);
    EXPECT_EQ(scene.time.physicsStepsThisFrame, 0);
    // The paused frame adds nothing, so time stays at the first frame's 0.02 s.
    EXPECT_NEAR(scene.time.time, 0.02, 1e-6);
}

TEST_F(FrameTest, PhysicsStepSeesTheFixedStepAsDeltaTime) {
    SceneObject* o = scene.CreateObject("O");
    Probe* p = o->AddComponent<Probe>();
    std::vector<float> seen;
    p->onPhysicsStep = [&](Probe& self) { seen.push_back(self.scene().time.deltaTime); };
    Frame(0.05f);  // the first frame's steps come before the probe's first frame
    Frame(0.05f);
    // The second frame has 0.05 s plus the 0.01 s left by the first, hence three steps.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0], 0.02f);
    // deltaTime reads as the fixed step only inside a physics step; the frame's own value is back
    // afterwards.
    EXPECT_FLOAT_EQ(scene.time.deltaTime, 0.05f);
}

TEST(RandomTest, RangesAndSeeding) {
    Random r(42);
    float lowest = 1, highest = 0;
    bool hitMaxInt = false;
    for (int i = 0; i < 20000; ++i) {
        float f = r.Range(0.25f, 0.75f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.75f);
        lowest = std::min(lowest, f);
        highest = std::max(highest, f);
        int n = r.Range(1, 4);
        // Whole-number ranges leave out the upper end, so 3 is the largest result here, while the
        // float range may touch both ends.
        ASSERT_GE(n, 1);
        ASSERT_LT(n, 4);
        hitMaxInt |= n == 3;
    }
    EXPECT_LT(lowest, 0.26f);
    EXPECT_GT(highest, 0.74f);
    EXPECT_TRUE(hitMaxInt);
    // An empty whole-number range gives its lower end.
    EXPECT_EQ(r.Range(5, 5), 5);
    Random again(42);
    Random same(42);
    EXPECT_EQ(again.Range(0, 1000000), same.Range(0, 1000000));
}

TEST(TransformTest, ParentingKeepsWorldPoseUnlessAskedNot) {
    Scene scene;
    SceneObject* parent = scene.CreateObject("P");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().localScale = {2, 2, 2};
    SceneObject* child = scene.CreateObject("C");
    child->transform().localPosition = {0, 0, 1};
    child->transform().SetParent(&parent->transform());
    // By default SetParent rewrites the local pose so that the world pose stays: under a parent
    // scaled by 2, the child's world scale is still 1.
    EXPECT_NEAR(glm::distance(child->transform().position(), Vec3(0, 0, 1)), 0, 1e-5f);
    EXPECT_NEAR(child->transform().lossyScale().x, 1, 1e-5f);

    SceneObject* local = scene.CreateObject("L");
    local->transform().localPosition = {0, 0, 1};
    local->transform().SetParent(&parent->transform(), false);
    // Forward of a parent turned 90 degrees about Y is +X, scaled by 2.
    EXPECT_NEAR(glm::distance(local->transform().position(), Vec3(12, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(parent->transform().forward(), Vec3(1, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(parent->transform().InverseTransformPoint(Vec3(12, 0, 0)), Vec3(0, 0, 1)), 0, 1e-5f);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 350, 0}, {0, 180, 0}, {45, 0, 90}, {300, 20, 10}};
    for (const Vec3& degrees : cases) {
        SCOPED_TRACE(::testing::Message() << degrees.x << "," << degrees.y << "," << degrees.z);
        Quat q = EulerToQuat(degrees);
        Quat back = EulerToQuat(QuatToEuler(q));
        // Rotations are compared, not angles, because different triples can mean the same turn:
        // 350 degrees may come back as -10.
        EXPECT_NEAR(AngleBetween(q, back), 0, 0.01f);
    }
    EXPECT_NEAR(glm::distance(QuatToEuler(EulerToQuat({0, 90, 0})), Vec3(0, 90, 0)), 0, 1e-3f);
    // Straight back is the exact opposite of kForward, where the turn has no single shortest axis.
    EXPECT_NEAR(glm::distance(LookRotation({0, 0, -1}) * kForward, Vec3(0, 0, -1)), 0, 1e-5f);
}

TEST(TransformTest, ReparentingMovesActivation) {
    Recorder rec;
    Scene scene;
    SceneObject* off = scene.CreateObject("Off");
    off->SetActive(false);
    SceneObject* o = scene.CreateObject("O");
    Probe* p = o->AddComponent<Probe>();
    // The recorder is attached after AddComponent, so an enable during the add is not recorded and
    // the list starts with the move under the inactive parent.
    p->recorder = &rec;
    p->label = "P";
    o->transform().SetParent(&off->transform());
    EXPECT_FALSE(o->activeInHierarchy());
    // Back at the root, the object is active again without a SetActive call, since only its parent
    // had held it inactive.
    o->transform().SetParent(nullptr);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"P.OnDisable", "P.OnEnable"}));
}

}  // namespace
}  // namespace islet::testing
