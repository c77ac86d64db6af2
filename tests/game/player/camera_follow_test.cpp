/*
 * Checks a camera follower: the offset it captures, how it smooths its way after a moved target,
 * and that it leaves the rotation alone. SetUp puts the target at (1, 0, 2) and the camera at (1,
 * 6, -4), so the starting offset is (0, 6, -6). The offset is taken in the follower's first
 * enabled frame, so a test must run a frame before it moves the target if it wants that starting
 * offset.
 */
#include <gtest/gtest.h>

#include "game/player/camera_follow.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using namespace islet;

constexpr float dt = 0.25f;

class CameraFollowTest : public islet::testing::SceneFixture {
protected:
    SceneObject* player = nullptr;
    SceneObject* camera = nullptr;

    void SetUp() override {
        scene.time.fixedDeltaTime = 1.0f;
        player = scene.CreateObject("Player");
        player->transform().SetPosition({1, 0, 2});
        camera = scene.CreateObject("Camera");
        camera->transform().SetPosition({1, 6, -4});
        camera->transform().SetEulerAngles({40, 0, 0});
    }
    // A template because the tests use two follower classes, CameraFollow and CameraFollowing,
    // which both have the fields set here.
    template <class Follower>
    Follower* AddFollower(float speedMult) {
        auto* follower = camera->AddComponent<Follower>();
        follower->target = &player->transform();
        follower->speedMult = speedMult;
        return follower;
    }
};

TEST_F(CameraFollowTest, CapturesItsOffsetOnTheFirstFrame) {
    auto* follower = AddFollower<CameraFollowing>(2);
    Frame(dt);
    EXPECT_NEAR(follower->distance, std::sqrt(36.0f + 36.0f), 1e-4);
    EXPECT_NEAR(follower->direction.x, 0, 1e-6);
    EXPECT_NEAR(follower->direction.y, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(follower->direction.z, -std::sqrt(0.5f), 1e-5);
}

TEST_F(CameraFollowTest, HeightFollowsAtOnceAndXzAreSmoothed) {
    // The goal is the new target position plus the offset: (5, 1, 10) + (0, 6, -6) = (5, 7, 4).
    // The factor is speedMult x 0.25, so 2 gives 0.5 and x = 1 + 0.5 x 4 = 3, while 40 gives 10
    // and is cut to 1.
    struct Case {
        const char* what;
        float speedMult;
        Vec3 expected;  // after the target moved by (4, 1, 8) and one frame of 0.25 s
    } cases[] = {
        {"speedMult 0 keeps x and z, follows only the height", 0, {1, 7, -4}},
        {"factor 0.5 goes half way", 2, {3, 7, 0}},
        {"factor above 1 is clamped to 1", 40, {5, 7, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Clear();
        SetUp();
        AddFollower<CameraFollow>(c.speedMult);
        // Captures the offset while the target is still at its start; without this frame it would
        // be taken after the move.
        Frame(dt);
        player->transform().SetPosition({5, 1, 10});
        const Quat rotation = camera->transform().rotation();
        Frame(dt);
        const Vec3 at = camera->transform().position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4);
        EXPECT_NEAR(at.y, c.expected.y, 1e-4);
        EXPECT_NEAR(at.z, c.expected.z, 1e-4);
        EXPECT_EQ(camera->transform().rotation(), rotation) << "rotation never changes";
    }
}

TEST_F(CameraFollowTest, FollowerEnabledLaterCapturesItsOffsetThen) {
    auto* follower = AddFollower<CameraFollowing>(0);
    follower->SetEnabled(false);
    Frame(dt);
    player->transform().SetPosition({1, 0, 4});  // the player moved before the hub switches the camera on
    follower->SetEnabled(true);
    Frame(dt);
    // The offset is now (1, 6, -4) - (1, 0, 4) = (0, 6, -8), of length 10. A capture made before
    // the follower was enabled would give about 8.49.
    EXPECT_NEAR(follower->distance, std::sqrt(36.0f + 64.0f), 1e-4);
    EXPECT_NEAR(camera->transform().position().y, 6, 1e-4);
}

}  // namespace
}  // namespace game
