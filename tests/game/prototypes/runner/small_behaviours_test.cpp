/*
 * Checks the runner's small independent components, such as timed removal, clamping, turning, key
 * movement, props that loop, a price guard on a button and a gem that shrinks and pays. A typical
 * test puts one component on a fresh object, sets its fields, steps the scene by chosen frame
 * times and compares the result with a value worked out by hand. The gem tests involve two
 * components that work together only through the sphere they both refer to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "engine/ui/button.h"
#include "game/common/score_system.h"
#include "game/prototypes/runner/collect.h"
#include "game/prototypes/runner/destroy.h"
#include "game/prototypes/runner/destroy_when_falling.h"
#include "game/prototypes/runner/ico_sphere.h"
#include "game/prototypes/runner/player_movement.h"
#include "game/prototypes/runner/points.h"
#include "game/prototypes/runner/position_clamp.h"
#include "game/prototypes/runner/prop_movement_script.h"
#include "game/prototypes/runner/rotator.h"
#include "game/prototypes/runner/set_active.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using namespace islet;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Eq;
using ::testing::IsEmpty;

// Compares axis by axis with a tolerance, for positions and directions that went through float
// arithmetic or rotations.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class SmallBehavioursTest : public islet::testing::SceneFixture {
protected:
    // The scores are static and outlive the scene, so without this one test's gold or slime would
    // leak into the next.
    void TearDown() override {
        ScoreSystem::goldScore = 0;
        ScoreSystem::slimeScore = 0;
    }
};

// The limit itself is still allowed: -10 stays and -10.01 goes.
TEST_F(SmallBehavioursTest, FallingObjectsGoOnlyBelowMinusTen) {
    struct Case {
        float height;
        bool removed;
    } cases[] = {{0, false}, {-10, false}, {-10.01f, true}, {-250, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        SceneObject* crate = scene.CreateObject("Crate");
        crate->AddComponent<DestroyWhenFalling>();
        crate->transform().SetPosition({1, c.height, 2});
        Ref<SceneObject> kept = crate;
        Frame();
        EXPECT_EQ(!kept, c.removed);
        // A crate that survived is cleared away so that it does not take part in later cases.
        if (kept) scene.RemoveNow(*kept);
    }
}

TEST_F(SmallBehavioursTest, DestroyRemovesItsObjectItsTimeAfterTheFirstFrame) {
    SceneObject* spark = scene.CreateObject("Spark");
    spark->AddComponent<Destroy>()->time = 0.5f;
    Ref<SceneObject> kept = spark;
    Frame();
    RunFor(0.45);
    EXPECT_TRUE(kept);
    RunFor(0.1);
    EXPECT_FALSE(kept);
}

TEST_F(SmallBehavioursTest, TheClampPinsXAndLeavesHeightAndDepthToOthers) {
    SceneObject* ball = scene.CreateObject("Ball");
    ball->AddComponent<PositionClamp>()->x = -5;
    ball->transform().SetPosition({3, 2, 7});
    Frame();
    EXPECT_EQ(ball->transform().position(), Vec3(-5, 2, 7));
    // A second move shows that x is pinned again every frame, not just once at the start.
    ball->transform().SetPosition({1, -4, 9});
    Frame();
    EXPECT_EQ(ball->transform().position(), Vec3(-5, -4, 9));
}

TEST_F(SmallBehavioursTest, TheRotatorTurnsAboutItsOwnYAxis) {
    SceneObject* mill = scene.CreateObject("Mill");
    mill->transform().SetEulerAngles({90, 0, 0});  // tipped over: its own y axis lies flat
    mill->AddComponent<Rotator>();
    Frame(0.5f);
    Vec3 up = mill->transform().up();
    Frame(0.5f);
    ExpectNear(mill->transform().up(), up);  // turning about its own y axis keeps that axis
    // Multiplying the turn on the right applies it in the object's own space, after the tipping.
    // Two frames of 0.5 s at 50 degrees a second make 50.
    Quat expected = EulerToQuat({90, 0, 0}) * EulerToQuat({0, 50, 0});
    EXPECT_NEAR(AngleBetween(mill->transform().rotation(), expected), 0, 0.01f) << "50 degrees a second by default";
}

TEST_F(SmallBehavioursTest, ArrowKeysMoveTheObjectInItsOwnSpaceEachPhysicsStep) {
    SceneObject* block = scene.CreateObject("Block");
    block->transform().SetEulerAngles({0, 90, 0});  // its forward is world +x
    auto* movement = block->AddComponent<PlayerMovement>();
    movement->speed = 3;
    // Step and frame are equally long, so each Frame(0.02f) runs one physics step.
    scene.time.fixedDeltaTime = 0.02f;
    Frame(0.02f);  // first frame: no input yet
    Input::Of(scene).PressKey("Up");
    Input::Of(scene).PressKey("Left");
    Frame(0.02f);
    // The two keys are not scaled to a length of 1, so a diagonal covers the full speed along both
    // axes.
    EXPECT_EQ(movement->move, Vec3(-1, 0, 1));
    // Measured from the second frame with the keys down, when the move was already set, so the
    // step counts in full whether input or physics comes first in a frame.
    Vec3 from = block->transform().position();
    Frame(0.02f);
    // One step of 0.02 s at speed 3: 0.06 forward (+x) and 0.06 to its left (+z).
    ExpectNear(block->transform().position() - from, {0.06f, 0, 0.06f});
    Input::Of(scene).ReleaseKey("Up");
    Input::Of(scene).ReleaseKey("Left");
    Frame(0.02f);
    EXPECT_EQ(movement->move, Vec3(0, 0, 0));
}

TEST_F(SmallBehavioursTest, APropMovesTowardItsTargetAndJumpsBackWithinTheThreshold) {
    SceneObject* lift = scene.CreateObject("Lift");
    lift->transform().SetPosition({0, 0, 0});
    auto* prop = lift->AddComponent<PropMovementScript>();
    prop->isMoving = true;
    prop->targetPosition = {0, 1, 0};
    prop->speed = 1;
    prop->TrahsHold = 0.05f;
    Frame(0.25f);
    // The first frame adds 0.1 to the configured 0.05, so a test must reckon with the raised
    // value.
    EXPECT_FLOAT_EQ(prop->TrahsHold, 0.15f) << "raised on the first frame";
    EXPECT_EQ(prop->startPosition, Vec3(0, 0, 0));
    ExpectNear(lift->transform().position(), {0, 0.25f, 0});
    Frame(0.5f);
    ExpectNear(lift->transform().position(), {0, 0.75f, 0});
    // The distance is checked after the move: before it the lift was 0.25 away, outside the
    // threshold, and yet it is back at the start in the same frame.
    Frame(0.125f);  // 0.875: 0.125 short of the target, within 0.15
    ExpectNear(lift->transform().position(), {0, 0, 0});
}

TEST_F(SmallBehavioursTest, APropWhoseTargetIsWithinTheThresholdJumpsBackEveryFrame) {
    SceneObject* lift = scene.CreateObject("Lift");
    lift->transform().SetPosition({2, 0, 0});
    auto* prop = lift->AddComponent<PropMovementScript>();
    prop->isMoving = true;
    // Only 0.1 from the start along each axis. At 0.01 a second the lift hardly moves, so every
    // frame ends with the jump, which restores the start exactly; hence the exact comparison.
    prop->targetPosition = {2.1f, 0.1f, -0.1f};
    prop->speed = 0.01f;
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_EQ(lift->transform().position(), Vec3(2, 0, 0));
    }
}

TEST_F(SmallBehavioursTest, APropTurnsItsAnglesTowardTheTargetAndStartsOver) {
    SceneObject* vane = scene.CreateObject("Vane");
    auto* prop = vane->AddComponent<PropMovementScript>();
    // Set after the component is added but before the first frame, when the start angles are
    // taken; the jump at the end returns to this 10.
    vane->transform().SetLocalEulerAngles({0, 10, 0});
    prop->isRotating = true;
    prop->targetRotation = {0, 40, 0};
    prop->speedRotation = 1;
    Frame(0.1f);
    EXPECT_NEAR(vane->transform().localEulerAngles().y, 11, 1e-3f)
        << "the same direction: only the length changes, by 1";
    // The angles are treated as a vector whose length grows by 1 a frame, even though the frame
    // lasts only 0.1 s.
    Frame(0.1f);
    EXPECT_NEAR(vane->transform().localEulerAngles().y, 12, 1e-3f);
    // From 12 the next step can reach 12.1, which is within the threshold, so the vane goes back
    // to 10 instead of staying there.
    prop->targetRotation = {0, 12.1f, 0};
    Frame(0.1f);
    EXPECT_NEAR(vane->transform().localEulerAngles().y, 10, 1e-3f) << "within the threshold: back to the start";
}

TEST_F(SmallBehavioursTest, RotateVectorTowardsTurnsByAtMostTheAngleAndChangesLengthByAtMostTheDelta) {
    // The angle and the length are limited separately. 2 radians exceed a quarter turn, so that
    // case arrives; pi/4 stops halfway at (0.707, 0.707, 0). A length of 1 heading for 5 gets only
    // to 2. A zero vector has no direction and takes the target's, and opposite vectors must work
    // although no single plane of turning is given.
    struct Case {
        const char* name;
        Vec3 from, to;
        float radians, length;
        Vec3 expected;
    } cases[] = {
        {"reaches the target", {1, 0, 0}, {0, 1, 0}, 2, 1, {0, 1, 0}},
        {"a quarter turn cut to an eighth", {1, 0, 0}, {0, 1, 0}, 0.7853982f, 1, {0.7071068f, 0.7071068f, 0}},
        {"longer, same way", {1, 0, 0}, {5, 0, 0}, 1, 1, {2, 0, 0}},
        {"from zero", {0, 0, 0}, {0, 0, 3}, 1, 1, {0, 0, 1}},
        {"opposite, half a turn allowed", {0, 0, 2}, {0, 0, -2}, 3.1415927f, 1, {0, 0, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(RotateVectorTowards(c.from, c.to, c.radians, c.length), c.expected, 1e-4f);
    }
}

TEST_F(SmallBehavioursTest, NextMapSwitchesOnTheNextTerrainAndOffItsOwn) {
    SceneObject* here = scene.CreateObject("Here");
    SceneObject* next = scene.CreateObject("Next");
    next->SetActive(false);
    auto* switcher = here->AddComponent<SetActive>();
    switcher->nextTerrain = next;
    switcher->mySelf = here;
    // Called directly, as a button or trigger would do, so both switches are visible without a
    // frame.
    switcher->NextMap();
    EXPECT_TRUE(next->activeSelf());
    EXPECT_FALSE(here->activeSelf());
}

// The comparison is strict: with a price of 10, gold of 10 leaves the button off and 11 turns it
// on.
TEST_F(SmallBehavioursTest, TheButtonWorksOnlyWhileThePriceIsBelowTheGold) {
    struct Case {
        int gold;
        bool interactable;
    } cases[] = {{0, false}, {9, false}, {10, false}, {11, true}};
    SceneObject* buttonObject = scene.CreateObject("Buy");
    auto* button = buttonObject->AddComponent<Button>();
    SceneObject* guard = scene.CreateObject("Guard");
    // Kept inactive while the fields are filled, so the component wakes only once its button is
    // set.
    guard->SetActive(false);
    auto* points = guard->AddComponent<Points>();
    points->btn = button;
    points->price = 10;
    // More than the price, so the button found off right after waking is the work of the waking
    // itself and not of the price check.
    ScoreSystem::goldScore = 50;
    guard->SetActive(true);
    EXPECT_FALSE(button->interactable) << "off from the moment it wakes";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        ScoreSystem::goldScore = c.gold;
        Frame();
        EXPECT_EQ(button->interactable, c.interactable);
    }
}

// A gem with a sphere as its child. IcoSphere starts the shrink and removes the sphere, and
// Collect pays once that sphere is gone, so both must refer to the same object.
class CollectibleTest : public SmallBehavioursTest {
protected:
    SceneObject* gem = nullptr;
    SceneObject* sphere = nullptr;
    IcoSphere* ico = nullptr;
    Collect* collect = nullptr;

    void SetUp() override {
        gem = scene.CreateObject("Gem");
        sphere = scene.CreateObject("Icosphere", &gem->transform());
        ico = gem->AddComponent<IcoSphere>();
        ico->Icosphere = sphere;
        collect = gem->AddComponent<Collect>();
        collect->icoSphere = sphere;
    }
    // Hands the handler a new collider with the given tag directly, so the shrink starts at a
    // known moment without a physics step.
    void Touch(const std::string& tag) {
        SceneObject* other = scene.CreateObject("Other");
        other->tag = tag;
        auto* collider = other->AddComponent<SphereCollider>();
        collider->isTrigger = true;
        static_cast<Component*>(ico)->OnTriggerEnter(*collider);
    }
};

TEST_F(CollectibleTest, OnlyTheVacuumStartsTheShrink) {
    Touch("Player");
    // A frame passes so that a shrink wrongly started by the player would have time to change the
    // scale.
    Frame();
    EXPECT_FALSE(ico->isShrink);
    EXPECT_EQ(gem->transform().localScale, Vec3(1, 1, 1));
    EXPECT_EQ(ScoreSystem::slimeScore, 0);
    Touch("Vacuum");
    EXPECT_TRUE(ico->isShrink);
}

// With frames of 0.25 s, the sphere goes at the end of frame 1, the first payment comes in frame
// 2, and the gem is removed 2 s or eight frames later, in frame 10.
TEST_F(CollectibleTest, TheSphereShrinksGoesAtTheEndOfTheFrameAndPaysEveryFrameForTwoSeconds) {
    Ref<SceneObject> gemRef = gem;
    Ref<SceneObject> sphereRef = sphere;
    Touch("Vacuum");
    Frame(0.25f);
    // The scale is set from lerpTime before the frame's time is added, so it lags by one frame: 1
    // now, and 1 - 0.25 = 0.75 in the next.
    EXPECT_EQ(gem->transform().localScale, Vec3(1, 1, 1)) << "the first frame of the shrink is at full size";
    EXPECT_FLOAT_EQ(ico->lerpTime, 0.25f);
    EXPECT_FALSE(sphereRef) << "the sphere goes at the end of the frame";
    // Nothing is paid yet, because the sphere still existed while this frame's updates ran.
    EXPECT_EQ(ScoreSystem::slimeScore, 0);
    Frame(0.25f);
    ExpectNear(gem->transform().localScale, {0.75f, 0.75f, 0.75f});
    EXPECT_EQ(ScoreSystem::slimeScore, 1);
    // Six more frames bring one payment each: 1 + 6 = 7.
    for (int i = 0; i < 6; ++i) Frame(0.25f);
    EXPECT_EQ(ScoreSystem::slimeScore, 7) << "one more every frame until the removal";
    EXPECT_TRUE(gemRef);
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_FALSE(gemRef) << "removed 2 s after the first payment";
    EXPECT_THAT(Infos(), Each(Eq("plusONe")));
    // Compared with the score rather than a number, so the test does not fix whether the frame of
    // the removal still pays.
    EXPECT_EQ(Infos().size(), static_cast<std::size_t>(ScoreSystem::slimeScore));
}

// A reference that was empty from the start must not count as a sphere that has gone. Both ways
// are tried: one cleared before the first frame and one never set.
TEST_F(CollectibleTest, ACollectWithoutASphereNeverPays) {
    collect->icoSphere = nullptr;
    SceneObject* bare = scene.CreateObject("Bare");
    bare->AddComponent<Collect>();
    Frames(5);
    EXPECT_EQ(ScoreSystem::slimeScore, 0);
    EXPECT_THAT(Infos(), IsEmpty());
}

}  // namespace
}  // namespace game
