/*
 * Takes a runner through its start delay, its sideways drags, its side limits and the stop at an
 * obstacle. Input is set on the scene and takes effect when a frame runs, so each step is a pair:
 * set the pointer, then run a frame. A drag becomes an offset from the runner, which moves the
 * look-at object at once and the runner itself only by a fraction per frame. Tests that need
 * movement call Start first, since drags before that are ignored.
 */
#include "game/prototypes/runner/char_move.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "game/prototypes/runner/obstacle.h"
#include "tests/game/prototypes/runner/runner_fixture.h"

namespace game::testing {
namespace {

using islet::Vec2;
using islet::Vec3;

// The runner as the levels lay it out: the root runs and is the character moved sideways, its second
// child sets the capsule's height, and the look-at object leads it. The headless screen is 1080 wide.
class CharMoveTest : public RunnerFixture {
protected:
    CharMove* move = nullptr;
    islet::SceneObject* runner = nullptr;
    islet::Transform* lead = nullptr;

    void SetUp() override {
        RunnerFixture::SetUp();
        runner = scene.CreateObject("Runner");
        runner->tag = "Player";
        runner->AddComponent<islet::CapsuleCollider>();
        // Created before Feet on purpose of order: the capsule's height is read from the second
        // child, so swapping these two lines would change it.
        scene.CreateObject("Camera", &runner->transform());
        scene.CreateObject("Feet", &runner->transform())->transform().localPosition = {0, 0.25f, 0};
        lead = &scene.CreateObject("LookAt")->transform();
        lead->localPosition = {0, 1, 3.86f};
        move = runner->AddComponent<CharMove>();
        move->character = runner;
        move->LookAt = lead;
        // Wide enough that the largest offset, 15, is not cut; the test of the limits sets its own
        // value.
        move->bounds = 100;
        Crossroad::movementScript = move;
    }
    islet::Input& input() { return islet::Input::Of(scene); }
    // Runs until the start delay is over.
    void Start() {
        // The extra frame covers a sum of frame times that ends just short of the full second.
        RunFor(1.0);
        Frame();
        ASSERT_TRUE(CharMove::start);
    }
    // The first frame records where the press began, the second sees the movement and eases once.
    // The pointer is still pressed on return, so the caller has to release it before the next
    // drag.
    void Drag(float fromX, float toX) {
        input().SetPointer(Vec2(fromX, 500), true);
        Frame();
        input().SetPointer(Vec2(toX, 500), true);
        Frame();
    }
    float X() const { return runner->transform().position().x; }
};

TEST_F(CharMoveTest, TheFirstSecondNothingMovesAndDragsDoNothing) {
    input().SetPointer(Vec2(100, 500), true);
    Frame();
    input().SetPointer(Vec2(900, 500), true);
    // With the frame before it, the drag has been held for less than a second, so the delay is
    // still running.
    RunFor(0.95);
    EXPECT_FALSE(CharMove::start);
    EXPECT_EQ(runner->transform().position(), Vec3(0, 0, 0));
    // Released before the delay ends, so that the run does not begin with a drag in progress.
    input().SetPointer(Vec2(900, 500), false);
    while (!CharMove::start) Frame();
    // The frame that sets start does not move the runner yet; the next one does, by 3 / 60 = 0.05.
    EXPECT_EQ(runner->transform().position(), Vec3(0, 0, 0));
    Frame();
    EXPECT_NEAR(runner->transform().position().z, 3.0f / 60, 1e-5f) << "one frame at movespeed 3";
    EXPECT_FLOAT_EQ(runner->GetComponent<islet::CapsuleCollider>()->center.y, 1.25f) << "feet at 0.25, plus 1";
}

TEST_F(CharMoveTest, ADragAsksForItsShareOfHalfTheScreenUpToMaxNormSwipe) {
    Start();
    struct Case {
        const char* name;
        float fromX, toX;
        // The share of 540 pixels, half the screen, times 15, held between -15 and 15. From 540 to
        // 810 is 270 / 540 = 0.5, hence 7.5; from 0 to 1080 would be 30 and is cut to 15.
        float offset;
    };
    const Case cases[] = {{"a press without movement", 540, 540, 0},
                          {"a quarter screen", 540, 810, 7.5f},
                          {"exactly half the screen", 0, 540, 15},
                          {"more than half, clamped", 0, 1080, 15},
                          {"the other way, clamped", 1080, 0, -15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float before = X();
        Drag(c.fromX, c.toX);
        const float dt = 1.0f / 60;
        // Only one frame has eased toward the offset: 15 x 3 / 60 = 0.75, and 7.5 gives 0.375.
        EXPECT_NEAR(X(), before + c.offset * dt * 3, 1e-4f) << "eased by 3 x frame time";
        EXPECT_NEAR(lead->position().x, X() + c.offset, 1e-4f) << "the look-at object leads by the offset";
        EXPECT_EQ(move->MoveSpeedSide, 3);
        // Ends the drag, so that the next case measures from its own press.
        input().SetPointer(Vec2(c.toX, 500), false);
        Frame();
    }
}

TEST_F(CharMoveTest, BoundsHoldTheCharacterAndTheLookAtObjectAndReleasePutsItAhead) {
    move->bounds = 2;
    Start();
    // Close to the limit of 2 along x; z is kept so that the run forward is not disturbed.
    runner->transform().SetPosition(Vec3(1.9f, 0, runner->transform().position().z));
    Drag(0, 1080);  // asks for 15 more: 1.9 + 0.75 would be 2.65
    EXPECT_FLOAT_EQ(X(), 2.0f);
    // Without the limit it would stand 15 to the side of the runner.
    EXPECT_FLOAT_EQ(lead->position().x, 2.0f);
    input().SetPointer(Vec2(1080, 500), false);
    Frame();
    const Vec3 at = runner->transform().position();
    EXPECT_FLOAT_EQ(lead->position().x, at.x);
    EXPECT_FLOAT_EQ(lead->position().y, 1.0f) << "its own height";
    // On release the look-at object returns to its starting distance of 3.86 ahead, directly in
    // line with the runner.
    EXPECT_NEAR(lead->position().z, at.z + 3.86f, 1e-4f);
}

TEST_F(CharMoveTest, AnObstacleStopsTheRunForGood) {
    Start();
    auto* rock = scene.CreateObject("Rock")->AddComponent<Obstacle>();
    auto* stranger = scene.CreateObject("Stranger")->AddComponent<islet::SphereCollider>();
    // The stranger has a collider but not the Player tag, so the run goes on at speed 3.
    static_cast<islet::Component*>(rock)->OnTriggerEnter(*stranger);
    EXPECT_EQ(move->movespeed, 3) << "only the Player stops";
    static_cast<islet::Component*>(rock)->OnTriggerEnter(*runner->GetComponent<islet::CapsuleCollider>());
    // Taken after the hit. At speed 3 the following second would add 3 units, so an equal z shows
    // a full stop.
    const float z = runner->transform().position().z;
    RunFor(1);
    EXPECT_EQ(move->movespeed, 0);
    EXPECT_EQ(runner->transform().position().z, z);
}

}  // namespace
}  // namespace game::testing
