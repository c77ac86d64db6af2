/*
 * Follows a pickup from being painted to being carried. Touching the runner puts a copy of it on
 * the backpack as a block and removes the original, so the tests look at both: a Ref tells when
 * the original is gone, and the backpack's stack leads to the copy. The pickup's lid takes its
 * colour from the pickup and opens through a blend shape once it is carried.
 */
#include <gtest/gtest.h>

#include "engine/data/clone.h"
#include "engine/physics/colliders.h"
#include "engine/present/renderer.h"
#include "game/prototypes/runner/pickup_collision.h"
#include "tests/game/prototypes/runner/runner_fixture.h"

namespace game::testing {
namespace {

using islet::SceneObject;
using islet::Vec3;

// A pickup as the segments hold it: a box with its trigger volume and a lid with a blend shape that takes
// the pickup's colour; and the runner, whose capsule is what the pickup sees.
class PickupTest : public RunnerFixture {
protected:
    // Their order in Crossroad::mats must match the BlockColor values, which serve as indices into
    // it.
    islet::Material red, green, blue;
    SceneObject* pickup = nullptr;
    PickupCollision* collision = nullptr;
    PickupChangeCol* lid = nullptr;
    SceneObject* runner = nullptr;

    void SetUp() override {
        RunnerFixture::SetUp();
        Crossroad::mats = {&red, &green, &blue};
        // Differs from the pickup's own height of 0.5, so the test can tell which of the two the
        // block ends up with.
        backpack->heightConstant = 0.3f;
        pickup = scene.CreateObject("Pickup");
        pickup->transform().localPosition = {1, 0.5f, 7};
        pickup->transform().localScale = {0.5f, 0.5f, 0.5f};
        pickup->AddComponent<islet::MeshRenderer>();
        auto* volume = pickup->AddComponent<islet::BoxCollider>();
        volume->isTrigger = true;
        collision = pickup->AddComponent<PickupCollision>();
        SceneObject* lidObject = scene.CreateObject("Lid", &pickup->transform());
        lidObject->AddComponent<islet::SkinnedMeshRenderer>();
        lid = lidObject->AddComponent<PickupChangeCol>();
        // The lid finds the pickup whose colour it copies through this reference.
        lid->Par = pickup;
        runner = scene.CreateObject("Runner");
        runner->tag = "Player";
        auto* capsule = runner->AddComponent<islet::CapsuleCollider>();
        capsule->isTrigger = true;
        // Parked far behind the pickup at z = 7, so contact begins only when a test moves the
        // runner.
        runner->transform().localPosition = {0, 0, -20};
    }
};

TEST_F(PickupTest, ConfigPaintsThePickupAndItsLidTakesThatColour) {
    collision->Config(BlockColor::Green);
    EXPECT_EQ(collision->blockColor, BlockColor::Green);
    // The lid picks the colour up during a frame, whereas Config() changes the pickup itself at
    // once, as the check after Nil shows.
    Frame();
    EXPECT_EQ(lid->Col.get(), &green);
    EXPECT_EQ(lid->GetComponent<islet::SkinnedMeshRenderer>()->material.get(), &green);
    collision->Config(BlockColor::Nil);
    EXPECT_EQ(pickup->GetComponent<islet::MeshRenderer>()->material.get(), nullptr) << "no colour, no material";
}

TEST_F(PickupTest, TheRunnerTurnsThePickupIntoABlockOnTheBackpackThatNeverReactsAgain) {
    collision->Config(BlockColor::Blue);
    // A detached template. The block must refer to this very object, not to a copy of it.
    SceneObject* burst = scene.CreateDetached("Burst");
    collision->DestroyParticle = burst;
    // Two steps without contact let the components start, so the collection falls on the step
    // after the move.
    Frames(2, 0.02f);
    runner->transform().localPosition = pickup->transform().position();
    islet::Ref<SceneObject> original = pickup;
    Frame(0.02f);
    ASSERT_EQ(backpack->blockStack.size(), 1u);
    SceneObject* carried = backpack->blockStack[0].get();
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->transform().parent(), &backpack->transform());
    auto* block = carried->GetComponent<BackpackBlock>();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->color, BlockColor::Blue);
    EXPECT_EQ(block->DestructionParticle.get(), burst);
    // Only the y scale changes, from 0.5 to 0.3, so that blocks of different pickups stack evenly.
    EXPECT_EQ(carried->transform().localScale, Vec3(0.5f, 0.3f, 0.5f)) << "its x and z, the backpack's height";
    // A live pickup component on the copy would react to the runner again, since the copy also
    // keeps its trigger volume.
    EXPECT_FALSE(carried->GetComponent<PickupCollision>()->enabled()) << "the block keeps the pickup, switched off";
    auto* carriedLid = carried->GetComponentInChildren<PickupChangeCol>();
    ASSERT_NE(carriedLid, nullptr);
    EXPECT_TRUE(carriedLid->picked);
    EXPECT_FALSE(original) << "the pickup itself went at the frame's end";

    // The runner stays inside the carried copy's volume: nothing more is collected, and the lid opens.
    runner->transform().localPosition = carried->transform().position();
    // Twelve steps, 0.24 s in all, are enough for the lid to open fully, and t stops at exactly
    // 100.
    Frames(12, 0.02f);
    EXPECT_EQ(backpack->blockStack.size(), 1u);
    EXPECT_EQ(carriedLid->t, 100);
    EXPECT_FLOAT_EQ(carried->GetComponentInChildren<islet::SkinnedMeshRenderer>()->GetBlendShapeWeight(0), 100);
    EXPECT_EQ(carried->transform().localPosition, Vec3(0, 0, 0)) << "slot 0";
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace game::testing
