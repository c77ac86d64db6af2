/*
 * Checks the arithmetic behind the window without opening one: frame timing, projection, culling,
 * primitive shapes and the sway added while painting. Projection is tested first on a bare view
 * with round numbers, then against the engine camera, whose picking rays must agree with what is
 * drawn. The draw list tests use such a view to decide what is kept, and the last test runs the
 * painter over a small scene at chosen times. Expected values come from geometry, so changing a
 * field of view, distance or size means working them out again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "apps/islet/window/camera_view.h"
#include "apps/islet/window/draw_list.h"
#include "apps/islet/window/frame_clock.h"
#include "apps/islet/window/primitive_meshes.h"
#include "apps/islet/window/scene_painter.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/present/camera.h"
#include "engine/present/renderer.h"
#include "engine/present/spring_bounce.h"

namespace islet::window {
namespace {

// Negative and NaN times both become zero. NaN needs its own row because comparisons with it are
// false, so a plain pair of limits may let it through.
TEST(FrameClock, ClampsMeasuredTimeToATenthOfASecond) {
    struct Case {
        double seconds;
        float expected;
    } cases[] = {{0.016, 0.016f}, {0.1, 0.1f}, {0.25, 0.1f}, {30.0, 0.1f}, {0.0, 0.0f}, {-1.0, 0.0f},
                 {std::numeric_limits<double>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_FLOAT_EQ(FrameClock::Clamp(c.seconds), c.expected);
    }
    // A positive step makes the clock return that step on each tick, however little real time
    // passes between the two calls.
    FrameClock fixed(0.02f);
    EXPECT_FLOAT_EQ(fixed.Tick(), 0.02f);
    EXPECT_FLOAT_EQ(fixed.Tick(), 0.02f);
}

// A phone sends the app to the background for minutes: on its return the first frame is an ordinary one.
TEST(FrameClock, MeasuresFramesAndStartsOverOnReturnInsteadOfCatchingUp) {
    double now = 100;
    // Zero selects measured time, and the lambda captures now by reference, so adding to now moves
    // the clock without waiting.
    FrameClock clock(0, [&now] { return now; });
    // There is no earlier reading to subtract, so the first tick gives a nominal sixtieth of a
    // second.
    EXPECT_FLOAT_EQ(clock.Tick(), 1.0f / 60.0f) << "the first frame";
    now += 0.02;
    EXPECT_NEAR(clock.Tick(), 0.02f, 1e-6f);
    now += 600;
    EXPECT_FLOAT_EQ(clock.Tick(), kMaxFrameTime) << "a hitch is clamped";
    now += 600;
    // Without the restart, the 600 seconds just added would come out as the clamped maximum, as
    // they did one step earlier.
    clock.Restart();
    EXPECT_FLOAT_EQ(clock.Tick(), 1.0f / 60.0f) << "back from the background";
    now += 0.03;
    EXPECT_NEAR(clock.Tick(), 0.03f, 1e-6f) << "and measured again from there";
}

TEST(FrameTimes, PercentilesByNearestRank) {
    FrameTimes times;
    EXPECT_EQ(times.Percentile(0.5), 0);
    // Added from 100 down to 1, so percentiles taken in order of arrival would come out wrong.
    for (int i = 100; i >= 1; --i) times.Add(i);
    EXPECT_DOUBLE_EQ(times.Percentile(0.5), 50);
    // With 100 samples, 0.9 gives rank 90, and the sample of that rank is 90. A fraction of 0
    // would give rank 0 and has to settle on the first, the smallest.
    EXPECT_DOUBLE_EQ(times.Percentile(0.9), 90);
    EXPECT_DOUBLE_EQ(times.Percentile(0.99), 99);
    EXPECT_DOUBLE_EQ(times.Percentile(0), 1);
    EXPECT_DOUBLE_EQ(times.Max(), 100);
    EXPECT_DOUBLE_EQ(times.Mean(), 50.5);
}

// A camera at the origin looking along +Z: +X is to the right of the screen, +Y up.
TEST(CameraView, FollowsTheEngineAxesAndKeepsPixelsSquare) {
    struct Case {
        int width, height;
    } sizes[] = {{540, 960}, {1280, 720}, {300, 300}};
    for (const Case& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // The quaternion takes w first, so this is the identity: no rotation.
        CameraView c = CameraView::Make({0, 0, 0}, Quat(1, 0, 0, 0), 60, 0.3f, 100, size.width, size.height);
        Vec3 centre = c.WorldToScreen({0, 0, 10});
        EXPECT_NEAR(centre.x, size.width / 2.0f, 1e-3);
        EXPECT_NEAR(centre.y, size.height / 2.0f, 1e-3);
        // Depth in front of the camera falls between 0 and 1 for points between the near plane at
        // 0.3 and the far plane at 100.
        EXPECT_GT(centre.z, 0);
        EXPECT_LT(centre.z, 1);
        // For 540 by 960, half the height is 480 pixels and spans 10 * tan(30°) = 5.77 units at
        // this depth, so one unit is about 83 pixels and this point lands near x = 353.
        Vec3 right = c.WorldToScreen({1, 0, 10});
        Vec3 up = c.WorldToScreen({0, 1, 10});
        EXPECT_GT(right.x, centre.x);
        // Screen y grows upwards from the bottom edge, so a higher point has the larger y.
        EXPECT_GT(up.y, centre.y);
        // The same world distance spans the same pixels across and up, whatever the window's shape.
        EXPECT_NEAR(right.x - centre.x, up.y - centre.y, 1e-2);
        // 60 degrees of view from bottom to top: a point at 30 degrees up sits on the top edge.
        Vec3 top = c.WorldToScreen({0, 10 * std::tan(glm::radians(30.0f)), 10});
        EXPECT_NEAR(top.y, static_cast<float>(size.height), 0.05);
        // Behind the camera is off the view.
        EXPECT_LT(c.WorldToScreen({0, 0, -5}).z, 0);
        // The way back: the pixel of the point one unit to the right must give the direction from
        // the camera to that point. A dot product of 1 between unit vectors means they are
        // parallel.
        Vec3 ray = c.ScreenDirection({right.x, right.y});
        EXPECT_NEAR(glm::dot(ray, glm::normalize(Vec3(1, 0, 10))), 1, 1e-4);
    }
}

TEST(CameraView, TurnsWithTheCameraRotation) {
    // Turned 90 degrees about Y, the camera looks along +X; world +Z is on its left.
    CameraView c = CameraView::Make({0, 0, 0}, EulerToQuat({0, 90, 0}), 60, 0.3f, 100, 400, 400);
    Vec3 ahead = c.WorldToScreen({10, 0, 0});
    EXPECT_NEAR(ahead.x, 200, 1e-2);
    EXPECT_LT(c.WorldToScreen({10, 0, 2}).x, 200);
}

// Taps go through the engine camera's projection: the window must draw with the same one.
TEST(CameraView, AgreesWithTheEngineCameraSoTapsLandOnWhatIsDrawn) {
    Scene scene;
    // The view below is made for the same 540 by 960; pixel positions from the two cameras compare
    // only if both project to one screen size.
    Input::Of(scene).SetScreenSize(540, 960);
    SceneObject* o = scene.CreateObject("Main Camera");
    o->transform().localPosition = {3, 12, -9};
    // Turned about all three axes and moved off the origin, so a swapped axis or a different
    // rotation order would show up as a pixel difference.
    o->transform().SetEulerAngles({50, 20, 5});
    Camera* camera = o->AddComponent<Camera>();
    camera->fieldOfView = 40;
    CameraView view = window::ScenePainter::Camera(scene, 540, 960);
    for (Vec3 world : {Vec3(0, 0, 0), Vec3(4, 1, 2), Vec3(-6, 0, 5)}) {
        SCOPED_TRACE(world.x);
        Vec3 drawn = view.WorldToScreen(world);
        Vec3 engine = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(drawn.x, engine.x, 0.05);
        EXPECT_NEAR(drawn.y, engine.y, 0.05);
        // Takes the pixel where the window draws the point and sends it back through the engine
        // camera; both must look the same way from there.
        Ray ray = camera->ScreenPointToRay({drawn.x, drawn.y});
        EXPECT_NEAR(glm::dot(ray.direction, view.ScreenDirection({drawn.x, drawn.y})), 1, 1e-4);
    }
}

TEST(DrawList, LeavesOutMeshesOutsideTheViewAndSortsSeeThroughOnes) {
    CameraView c = CameraView::Make({0, 0, 0}, Quat(1, 0, 0, 0), 60, 0.3f, 100, 400, 400);
    // At depth 10 the view reaches 5.77 units to each side. The box at 5.9 is half a unit wide
    // each way, so its near face at 5.4 is still inside; the one at -40 scaled by 70 reaches to
    // -5. Testing centres alone would drop both.
    struct Case {
        const char* what;
        Vec3 at;
        float scale;
        bool seen;
    } cases[] = {
        {"ahead", {0, 0, 10}, 1, true},        {"behind", {0, 0, -10}, 1, false},
        {"far left", {-40, 0, 10}, 1, false},  {"big enough to reach in", {-40, 0, 10}, 70, true},
        {"past the far plane", {0, 0, 150}, 1, false}, {"at the edge", {5.9f, 0, 10}, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DrawList list;
        // The scale is applied first and the move second; the other way round, the position would
        // be scaled as well.
        Mat4 model = glm::scale(glm::translate(Mat4(1), k.at), Vec3(k.scale));
        list.AddMesh(Primitive::Box, model, {1, 1, 1, 1}, c);
        EXPECT_EQ(list.MeshCount(), k.seen ? 1u : 0u);
        EXPECT_EQ(list.culled, k.seen ? 0u : 1u);
    }
    DrawList list;
    list.AddMesh(Primitive::Sphere, glm::translate(Mat4(1), Vec3(0, 0, 5)), {1, 1, 1, 0.5f}, c);
    list.AddMesh(Primitive::Sphere, glm::translate(Mat4(1), Vec3(0, 0, 20)), {1, 1, 1, 0.5f}, c);
    // With an alpha of 0 nothing would show, so this sphere must end up in neither list, while
    // those at 0.5 go to the see-through one.
    list.AddMesh(Primitive::Sphere, glm::translate(Mat4(1), Vec3(0, 0, 9)), {1, 1, 1, 0}, c);
    ASSERT_EQ(list.seeThrough.size(), 2u);
    EXPECT_TRUE(list.meshes[static_cast<int>(Primitive::Sphere)].empty());
    // Depth is the distance ahead of the camera in world units, not the 0 to 1 screen depth.
    EXPECT_NEAR(list.seeThrough[1].depth, 20, 1e-4);
}

TEST(PrimitiveMeshes, HaveTheirSizesAndOutwardFaceNormals) {
    struct Case {
        Primitive kind;
        const char* name;
        Vec3 size;
    } cases[] = {
        {Primitive::Box, "box", {1, 1, 1}},           {Primitive::Sphere, "sphere", {1, 1, 1}},
        {Primitive::Capsule, "capsule", {1, 2, 1}},   {Primitive::Cylinder, "cylinder", {1, 2, 1}},
        {Primitive::Plane, "plane", {10, 0, 10}},     {Primitive::Quad, "quad", {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MeshVertex> mesh = BuildPrimitive(c.kind);
        ASSERT_FALSE(mesh.empty());
        // The vertices form a plain triangle list, three in a row for each face with no index
        // buffer, which the loop below depends on.
        ASSERT_EQ(mesh.size() % 3, 0u);
        // Starts the bounds inside out, so the first vertex replaces both ends.
        Vec3 low(1e9f), high(-1e9f);
        for (std::size_t i = 0; i < mesh.size(); i += 3) {
            Vec3 centroid = (mesh[i].position + mesh[i + 1].position + mesh[i + 2].position) / 3.0f;
            const Vec3& n = mesh[i].normal;
            EXPECT_NEAR(glm::length(n), 1, 1e-4);
            // The three corners share one normal, so faces are shaded flat and corners cannot be
            // shared between faces that point different ways.
            EXPECT_EQ(mesh[i + 1].normal, n);
            EXPECT_EQ(mesh[i + 2].normal, n);
            // The solids surround the origin, so an outward normal points the same way as the
            // face's centroid. Plane and quad pass through the origin, where that product is zero
            // and says nothing.
            if (c.kind != Primitive::Plane && c.kind != Primitive::Quad) {
                EXPECT_GT(glm::dot(n, centroid), 0);
            }
            for (int v = 0; v < 3; ++v) {
                // No vertex may lie outside the bounding sphere; with too small a radius, a shape
                // could be judged out of view while part of it still shows.
                EXPECT_LE(glm::length(mesh[i + v].position), BoundingRadius(c.kind) + 1e-4f);
                low = glm::min(low, mesh[i + v].position);
                high = glm::max(high, mesh[i + v].position);
            }
        }
        // The tolerance is 3 percent of the size, 0.06 for the capsule's height of 2, plus a tiny
        // constant so that the flat axes of size 0 have some room too.
        for (int axis = 0; axis < 3; ++axis) {
            // Round shapes reach their full width only at vertices on the axes.
            EXPECT_NEAR(high[axis] - low[axis], c.size[axis], c.size[axis] * 0.03f + 1e-5f) << "axis " << axis;
            EXPECT_NEAR(high[axis] + low[axis], 0, 1e-4) << "axis " << axis;
        }
    }
    EXPECT_EQ(BuildPrimitive(Primitive::Plane)[0].normal, Vec3(0, 1, 0));
    // The quad faces -Z, towards a camera that looks along +Z.
    EXPECT_EQ(BuildPrimitive(Primitive::Quad)[0].normal, Vec3(0, 0, -1));
}

// A grass patch: a spring bounce on the patch, a blade under it, and a stone beside it that has none.
TEST(ScenePainter, ASwitchedOnSpringBounceLeansItsShapesAndItsChildrensAndOnlyThose) {
    Scene scene;
    SceneObject* camera = scene.CreateObject("Main Camera");
    camera->transform().localPosition = {0, 5, -8};
    camera->transform().SetEulerAngles({30, 0, 0});
    camera->AddComponent<Camera>();
    SceneObject* patch = scene.CreateObject("Grass");
    auto* bounce = patch->AddComponent<SpringBounce>();
    SceneObject* blade = scene.CreateObject("Blade", &patch->transform());
    blade->transform().localPosition = {0.3f, 0.2f, 0};
    // The blade is a box and the stone a sphere because the draw list groups meshes by shape:
    // entry 0 of each group can then be one object alone.
    blade->AddComponent<MeshRenderer>()->mesh = PrimitiveMesh::Box;
    SceneObject* stone = scene.CreateObject("Stone");
    stone->transform().localPosition = {2, 0, 0};
    stone->AddComponent<MeshRenderer>()->mesh = PrimitiveMesh::Sphere;

    ScenePainter painter;
    const CameraView view = ScenePainter::Camera(scene, 540, 960);
    auto paintAt = [&](double time) {
        // Sets the scene's time directly and runs no frame, so the two paintings differ in nothing
        // but time.
        scene.time.time = time;
        DrawList list;
        HudItems hud;
        painter.Paint(scene, view, list, hud);
        return std::pair{list.meshes[static_cast<int>(Primitive::Box)].at(0).model,
                         list.meshes[static_cast<int>(Primitive::Sphere)].at(0).model};
    };
    const auto [bladeEarly, stoneEarly] = paintAt(0.1);
    const auto [bladeLate, stoneLate] = paintAt(0.3);
    EXPECT_NE(bladeEarly, bladeLate) << "the blade sways";
    EXPECT_EQ(stoneEarly, stoneLate) << "what stands outside the patch keeps still";
    // Column 3 of the matrix is its translation. The lean may turn the blade but must leave it
    // where its transform puts it.
    EXPECT_LT(glm::distance(Vec3(bladeLate[3]), blade->transform().position()), 1e-5f) << "it leans about its foot";

    // Once switched off, the bounce must leave no trace: the drawn matrix equals the transform's
    // own exactly, at both times, so the sway may not be stored in the transform.
    bounce->SetEnabled(false);
    const auto [stillEarly, unusedEarly] = paintAt(0.1);
    const auto [stillLate, unusedLate] = paintAt(0.3);
    EXPECT_EQ(stillEarly, stillLate);
    EXPECT_EQ(stillLate, blade->transform().localToWorld());
}

}  // namespace
}  // namespace islet::window
