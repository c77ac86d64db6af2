/*
 * Checks what a slime item does on touching a tagged collider, and that a cloned held slime owns
 * its renderer. The contact tests call OnTriggerEnter directly, so no physics overlap is needed,
 * then run frames to let the effect play out. The tag alone picks the outcome: drawn in, counted
 * and removed, or ignored.
 */
#include "game/player/vacuum.h"

#include <gtest/gtest.h>

#include "engine/data/clone.h"
#include "engine/physics/colliders.h"
#include "engine/present/material.h"
#include "engine/present/renderer.h"
#include "game/common/score_system.h"
#include "game/player/holding_slime.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::SceneObject;
using islet::Vec3;

class VacuumTest : public islet::testing::SceneFixture {
protected:
    SceneObject* item = nullptr;
    SceneObject* model = nullptr;
    Vacuum* vacuum = nullptr;
    SceneObject* goal = nullptr;

    void SetUp() override {
        // The score is static and outlives the scene, so it is reset before and after each test to
        // keep counts from leaking between tests.
        ScoreSystem::slimeScore = 0;
        item = scene.CreateObject("Item");
        vacuum = item->AddComponent<Vacuum>();
        vacuum->maxScale = {1, 1, 1};
        vacuum->minScale = {0.2f, 0.2f, 0.2f};
        model = scene.CreateObject("Model");
        vacuum->Icosphere = model;
        goal = scene.CreateObject("Goal");
        goal->transform().SetPosition({0, 0, 10});
        goal->transform().SetEulerAngles({0, 90, 0});
        vacuum->NewSlimePos = &goal->transform();
    }
    void TearDown() override { ScoreSystem::slimeScore = 0; }
    islet::Collider& Touch(const std::string& tag) { return testing::AddTagged(scene, tag); }
};

TEST_F(VacuumTest, PlayerContactShrinksOverDurationOverSpeedAndDrawsTheItemIn) {
    vacuum->OnTriggerEnter(Touch("Player"));
    EXPECT_TRUE(vacuum->suck);
    // The goal is 10 away, so a factor of 0.2 moves the item to z = 2.
    Frame(0.1f);
    // One frame of 0.1 s: the lerp factor is 0.1 x 2.
    EXPECT_NEAR(item->transform().position().z, 2.0f, 1e-4f);
    // Brings the total to 2.4 s, just short of the 2.5 s shrink; the next 0.3 s pass its end at
    // 2.7 s.
    RunFor(2.3, 0.1f);
    EXPECT_GT(item->transform().localScale.x, 0.2f + 1e-3f) << "2.5 s at the defaults";
    RunFor(0.3, 0.1f);
    EXPECT_EQ(item->transform().localScale, Vec3(0.2f));
    RunFor(1, 0.1f);
    EXPECT_EQ(item->transform().localScale, Vec3(0.2f)) << "the shrink ends exactly at minScale";
    EXPECT_NEAR(glm::distance(item->transform().position(), goal->transform().position()), 0, 0.5f);
    EXPECT_NEAR(item->transform().eulerAngles().y, 90, 1);
}

TEST_F(VacuumTest, SuctionZoneContactCountsOneSlimeAndRemovesItemAndModelHalfASecondLater) {
    vacuum->OnTriggerEnter(Touch("Vacuum"));
    EXPECT_EQ(ScoreSystem::slimeScore, 1);
    EXPECT_FALSE(vacuum->suck);
    // A Ref turns false once its object is destroyed, where the raw fixture pointers would dangle.
    // The model is not a child of the item, so it needs its own check.
    islet::Ref<SceneObject> itemRef = item, modelRef = model;
    // The checks at 0.4 s and 0.6 s bracket the half second delay.
    RunFor(0.4);
    EXPECT_TRUE(itemRef);
    EXPECT_TRUE(modelRef);
    RunFor(0.2);
    EXPECT_FALSE(itemRef);
    EXPECT_FALSE(modelRef);
}

TEST_F(VacuumTest, OtherContactsDoNothing) {
    vacuum->OnTriggerEnter(Touch("Enemy"));
    Frames(40);
    EXPECT_FALSE(vacuum->suck);
    EXPECT_EQ(ScoreSystem::slimeScore, 0);
    EXPECT_EQ(item->transform().localScale, Vec3(1));
}

class HoldingSlimeTest : public islet::testing::SceneFixture {};

TEST_F(HoldingSlimeTest, ACloneKeepsItsOwnRendererToColour) {
    SceneObject* held = scene.CreateDetached("HeldSlime");
    held->SetActive(false);
    auto* holding = held->AddComponent<HoldingSlime>();
    SceneObject* mesh = scene.CreateDetached("icosphere");
    mesh->transform().SetParent(&held->transform());
    holding->icosphere = mesh->AddComponent<islet::MeshRenderer>();

    // Cloning must redirect the renderer reference from the template's child to the copy's own
    // child. If it kept the old target, colouring one held slime would colour the template, and
    // the null material checked at the end would be blue.
    SceneObject* copy = islet::Clone(*held);
    auto* copied = copy->GetComponent<HoldingSlime>();
    ASSERT_TRUE(copied->icosphere);
    EXPECT_EQ(&copied->icosphere->object(), &copy->transform().GetChild(0)->object());
    islet::Material blue;
    copied->icosphere->material = &blue;
    EXPECT_EQ(holding->icosphere->material.get(), nullptr);
}

}  // namespace
}  // namespace game
