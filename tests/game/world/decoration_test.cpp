// Decorations placed in an area and taken away last first, and grass that
// sways only while the player walks through it.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/colliders.h"
#include "engine/present/spring_bounce.h"
#include "game/world/decoration_handler.h"
#include "game/world/grass.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::SceneObject;
using islet::Vec3;

// Sets up a handler with a list of templates for each sort of decoration and an area to place them
// in. The area spans x 16 to 24 and z 8 to 12; with the margin of one unit that the placement test
// demands, spots lie within x 17 to 23 and z 9 to 11.
class DecorationTest : public islet::testing::SceneFixture {
protected:
    DecorationHandler* handler = nullptr;
    islet::BoxCollider* area = nullptr;

    void SetUp() override {
        // The area sits off the origin, under a turned and lifted handler: spots are world spots all the same.
        SceneObject* root = scene.CreateObject("Decorations");
        root->transform().SetPosition({5, 2, -3});
        root->transform().SetEulerAngles({0, 30, 0});
        handler = root->AddComponent<DecorationHandler>();
        SceneObject* zone = scene.CreateObject("Area");
        zone->transform().SetPosition({20, 0, 10});
        area = zone->AddComponent<islet::BoxCollider>();
        area->size = {8, 1, 4};
        // An area stays out of the physics world: only its box counts.
        area->SetEnabled(false);
        handler->col = area;
        handler->trees = {Model("Oak"), Model("Pine")};
        handler->bushes = {Model("Bush")};
        handler->flowers = {Model("Tulip")};
        handler->rocks = {Model("Rock")};
        Frame();
    }
    // A template standing tilted, so that a placement that kept its tilt would show.
    SceneObject* Model(const char* name) {
        SceneObject* model = scene.CreateDetached(name);
        model->transform().SetEulerAngles({10, 0, 5});
        return model;
    }
};

// Remove takes the newest entry of added, so the list works as a stack and the first rock is the
// one that stays.
TEST_F(DecorationTest, ThreeRocksThenTwoRemovalsLeaveTheFirstRock) {
    for (int i = 0; i < 3; ++i) handler->AddRock();
    ASSERT_EQ(handler->added.size(), 3u);
    // A Ref turns false when its object is destroyed, so these show what Remove did without a
    // frame being run.
    islet::Ref<SceneObject> first = handler->added[0];
    islet::Ref<SceneObject> second = handler->added[1];
    islet::Ref<SceneObject> third = handler->added[2];
    handler->Remove();
    EXPECT_FALSE(third) << "destroyed at once, not at the end of the frame";
    handler->Remove();
    EXPECT_FALSE(second);
    ASSERT_EQ(handler->added.size(), 1u);
    EXPECT_TRUE(first);
    EXPECT_EQ(handler->added[0].get(), first.get());
    EXPECT_EQ(first->name, "Rock");
}

// Forty rounds of four sorts give 160 placements, so a spot or a turn outside the rules has many
// chances to show.
TEST_F(DecorationTest, EveryDecorationStandsUprightAtHeightZeroAUnitInsideTheArea) {
    for (int i = 0; i < 40; ++i) {
        handler->AddTree();
        handler->AddBush();
        handler->AddFlower();
        handler->AddRock();
    }
    ASSERT_EQ(handler->added.size(), 160u);
    const islet::Bounds box = area->WorldBounds();
    for (const auto& ref : handler->added) {
        SceneObject* placed = ref.get();
        ASSERT_NE(placed, nullptr);
        const Vec3 at = placed->transform().position();
        EXPECT_GE(at.x, box.min().x + 1 - 1e-4f);
        EXPECT_LE(at.x, box.max().x - 1 + 1e-4f);
        EXPECT_GE(at.z, box.min().z + 1 - 1e-4f);
        EXPECT_LE(at.z, box.max().z - 1 + 1e-4f);
        // Height zero is meant in world space: the handler stands at y = 2, so a placement at
        // local height zero would end up at 2.
        EXPECT_NEAR(at.y, 0, 1e-4f);
        EXPECT_NEAR(glm::dot(placed->transform().up(), Vec3(0, 1, 0)), 1, 1e-4f) << "upright";
        // The world angle includes the handler's own 30 degrees, a whole number, so it does not
        // disturb the check. Adding 360 before fmod brings a negative angle into range: -90
        // becomes 270 on both sides.
        const float turn = placed->transform().eulerAngles().y;
        const float whole = std::fmod(std::round(turn) + 360.0f, 360.0f);
        EXPECT_NEAR(std::fmod(turn + 360.0f, 360.0f), whole, 1e-2f) << "turned by whole degrees";
        // The copies hang under the handler although their spots are measured in world space.
        EXPECT_EQ(placed->transform().parent(), &handler->transform());
    }
}

TEST_F(DecorationTest, PlacingFromAnEmptyListOrRemovingWithNothingPlacedChangesNothing) {
    handler->flowers.clear();
    // Counted just before the two calls, so an object created but never entered in added would
    // show as well.
    const std::size_t objects = scene.objectCount();
    handler->AddFlower();
    handler->Remove();
    EXPECT_TRUE(handler->added.empty());
    EXPECT_EQ(scene.objectCount(), objects);
    // One error for the empty list and one for the empty stack: both calls report the problem
    // instead of failing silently.
    EXPECT_EQ(Errors().size(), 2u);
}

// A grass patch whose trigger covers x and z from -1 to 1, with the player and an untagged crab
// starting 10 units away on opposite sides. Contacts arise from running frames here, not from
// direct calls to the trigger methods.
class GrassTest : public islet::testing::SceneFixture {
protected:
    islet::SpringBounce* bounce = nullptr;
    SceneObject* player = nullptr;
    SceneObject* crab = nullptr;

    void SetUp() override {
        SceneObject* patch = scene.CreateObject("Grass");
        auto* volume = patch->AddComponent<islet::BoxCollider>();
        volume->isTrigger = true;
        volume->size = {2, 1, 2};
        bounce = patch->AddComponent<islet::SpringBounce>();
        patch->AddComponent<Grass>();
        player = &testing::AddPlayerBody(scene, {10, 0, 0})->object();
        crab = &testing::AddTagged(scene, "Untagged").object();
        crab->transform().SetPosition({-10, 0, 0});
    }
    // Moves the player and then runs one frame of 0.02 s, in which the new contact is noticed; a
    // check right after the move would still see the former state.
    void Step(const Vec3& playerAt) {
        player->transform().SetPosition(playerAt);
        Frame(0.02f);
    }
};

TEST_F(GrassTest, SwaysOnlyWhileThePlayerIsInside) {
    Frame(0.02f);
    EXPECT_FALSE(bounce->enabled()) << "still until someone walks in";
    // The crab stays in the patch for the rest of the test, so the sway must stop when the player
    // leaves even with another body still inside.
    crab->transform().SetPosition({0, 0, 0});
    Frame(0.02f);
    EXPECT_FALSE(bounce->enabled()) << "only the player sets it swaying";
    Step({0.5f, 0, 0});
    EXPECT_TRUE(bounce->enabled());
    // Moving from one spot inside to another must not interrupt the sway.
    Step({-0.5f, 0, 0.5f});
    EXPECT_TRUE(bounce->enabled());
    Step({10, 0, 0});
    EXPECT_FALSE(bounce->enabled()) << "stops as soon as the player has left";
    // Entering a second time must work like the first, so leaving may not use up the trigger.
    Step({0, 0, 0});
    EXPECT_TRUE(bounce->enabled());
}

}  // namespace
}  // namespace game
