/*
 * Checks the camera's mapping between world and screen, its visibility test and the choice of the
 * main camera. The fixture puts one tagged camera at the origin, looking along positive z, and
 * BoxAt supplies things for it to see. Expected values come from plain trigonometry on a 60 degree
 * vertical view, so they do not depend on the camera's own matrices. Tests that need another pose,
 * screen size or camera change the fixture's scene themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/present/camera.h"
#include "engine/present/renderer.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {
namespace {

class CameraTest : public SceneFixture {
protected:
    Camera* camera = nullptr;

    void SetUp() override {
        SceneObject* o = scene.CreateObject("Main Camera");
        o->tag = "MainCamera";
        camera = o->AddComponent<Camera>();
    }
    MeshRenderer* BoxAt(const Vec3& at, const Vec3& scale = Vec3(1)) {
        SceneObject* o = scene.CreateObject("Box");
        o->transform().localPosition = at;
        o->transform().localScale = scale;
        return o->AddComponent<MeshRenderer>();
    }
};

TEST_F(CameraTest, WorldToScreenOnAnUprightPhone) {
    // Half the vertical view angle: at depth 10 the view reaches 10 * tan 30 = 5.77 units up and
    // down, and 5.77 * 0.5625 = 3.25 units to each side.
    const float tan30 = std::tan(glm::radians(30.0f));
    const float aspect = 1080.0f / 1920.0f;
    // Screen points are in pixels from the bottom left with y upwards, and z is the depth in world
    // units. Halfway left is half of the 540 pixel half width, so x = 540 - 270 = 270.
    struct Case {
        const char* name;
        Vec3 world;
        Vec3 screen;
    } cases[] = {
        {"centre", {0, 0, 10}, {540, 960, 10}},
        {"top edge", {0, 10 * tan30, 10}, {540, 1920, 10}},
        {"bottom edge", {0, -10 * tan30, 10}, {540, 0, 10}},
        {"right edge", {10 * tan30 * aspect, 0, 10}, {1080, 960, 10}},
        {"halfway left", {-5 * tan30 * aspect, 0, 10}, {270, 960, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.05f);
        EXPECT_NEAR(s.y, c.screen.y, 0.05f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}).z, 0) << "a point behind the camera has negative depth";
}

TEST_F(CameraTest, ScreenRaysPassThroughTheirWorldPointsFromAnyPose) {
    camera->transform().localPosition = {3, 8, -12};
    // A pose that is both turned and moved catches a mapping that forgets the rotation or the
    // origin, which the default pose would hide.
    camera->transform().SetEulerAngles({35, 20, 0});
    Input::Of(scene).SetScreenSize(800, 600);
    for (Vec3 world : {Vec3(0, 0, 0), Vec3(5, 1, 4), Vec3(-2, 3, 10)}) {
        Vec3 screen = camera->WorldToScreenPoint(world);
        // The ray and the point can only be compared in this way for points in front of the
        // camera.
        ASSERT_GT(screen.z, 0);
        Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
        Vec3 toPoint = world - ray.origin;
        float along = glm::dot(toPoint, ray.direction);
        // Taking away the part along the ray leaves the distance from the point to the ray,
        // wherever the ray's origin lies. This needs a direction of unit length.
        EXPECT_NEAR(glm::length(toPoint - ray.direction * along), 0, 1e-3f);
        EXPECT_NEAR(glm::length(camera->ScreenToWorldPoint(screen) - world), 0, 1e-3f);
        // The matrices a renderer would use put the point on the same pixel.
        glm::vec4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() * glm::vec4(world, 1);
        // Clip coordinates run from -1 to 1 after the division by w, so 0 lands on pixel 400 of
        // 800. Y is not flipped, as screen y also grows upwards.
        EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 800, screen.x, 0.05f);
        EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * 600, screen.y, 0.05f);
    }
}

TEST_F(CameraTest, VisibleInsideTheViewOnly) {
    const float tan30 = std::tan(glm::radians(30.0f));
    // About 3.25 units, the half width of the view at depth 10. A box centred 0.3 beyond it still
    // reaches into view, so the test must use the box's extent and not its centre.
    const float rightEdgeAt10 = 10 * tan30 * 1080.0f / 1920.0f;
    struct Case {
        const char* name;
        Vec3 at;
        bool visible;
    } cases[] = {
        {"straight ahead", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"far to the right", {rightEdgeAt10 + 3, 0, 10}, false},
        {"half over the right edge", {rightEdgeAt10 + 0.3f, 0, 10}, true},
        {"above the view", {0, 20, 10}, false},
        {"beyond the far plane", {0, 0, 1200}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRenderer* box = BoxAt(c.at);
        EXPECT_EQ(box->isVisible(), c.visible);
        // With a single camera in the scene both questions must have the same answer.
        EXPECT_EQ(box->IsVisibleFrom(*camera), c.visible);
    }
}

TEST_F(CameraTest, HiddenRenderersAndMissingCamerasSeeNothing) {
    MeshRenderer* box = BoxAt({0, 0, 10});
    box->SetEnabled(false);
    EXPECT_FALSE(box->isVisible());
    // Each switch is turned back on before the next is tried, so each check has a single cause.
    box->SetEnabled(true);
    box->object().SetActive(false);
    EXPECT_FALSE(box->isVisible());
    box->object().SetActive(true);
    camera->SetEnabled(false);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(Camera::Main(scene), nullptr);
}

TEST_F(CameraTest, TheTaggedCameraIsMainElseTheFirst) {
    Camera* other = scene.CreateObject("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), camera);
    // Without a tag to decide, the camera created first wins over the newer one.
    camera->object().tag = "Untagged";
    EXPECT_EQ(Camera::Main(scene), camera);
    // A disabled camera is passed over, which leaves the second one; once that is removed, no
    // camera is left.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene), other);
    scene.RemoveNow(other->object());
    EXPECT_EQ(Camera::Main(scene), nullptr);
}

// Looks for the main camera when it wakes, as facing labels do.
class CameraSeeker : public Component {
    ISLET_COMPONENT(CameraSeeker)
public:
    Camera* found = nullptr;
    void OnWake() override { found = Camera::Main(scene()); }
};

ISLET_REGISTER(CameraSeeker) {}

TEST_F(CameraTest, ObjectsWakingBeforeTheCameraIsEnabledFindIt) {
    // The fixture's camera must go first, or the seeker could find that one and the test would
    // prove nothing.
    scene.RemoveNow(camera->object());
    SceneObject* root = scene.CreateDetached("Level");
    CameraSeeker* seeker = scene.CreateDetached("Label")->AddComponent<CameraSeeker>();
    // The label joins the root before the camera rig does, so the seeker comes earlier in the tree
    // than the camera it looks for.
    seeker->object().transform().SetParent(&root->transform());
    SceneObject* rig = scene.CreateDetached("Main Camera");
    rig->tag = "MainCamera";
    Camera* later = rig->AddComponent<Camera>();
    rig->transform().SetParent(&root->transform());
    // The whole tree enters the scene in one call, and the seeker's OnWake must already be able to
    // find the camera during it.
    scene.Attach(*root, nullptr);
    EXPECT_EQ(seeker->found, later);
}

}  // namespace
}  // namespace islet::testing
