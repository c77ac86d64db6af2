/*
 * Follows a floor's spawner from its trigger to the slimes it places. Switching the floor on or
 * raising the dawn event starts a batch: after half a second the clones exist but are switched
 * off, and shortly afterwards they are placed and switched on, or given up with a warning when
 * there is no room. Sizes, colours and places are drawn at random, so the tests check ranges or
 * repeat the draw. SetUp leaves the floor off, because the spawner's flags have to be set before
 * it is enabled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "engine/nav/walkable_surface_builder.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "engine/present/material.h"
#include "engine/present/renderer.h"
#include "game/common/game_manager.h"
#include "game/defence/day_night_cycle.h"
#include "game/slimes/slime_movement.h"
#include "game/slimes/slime_spawn_handler.h"
#include "game/slimes/slime_suction_handler.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Material;
using islet::SceneObject;
using islet::Vec3;

// A 10 x 10 floor, top at 0, carrying a spawner; the wild slime template has a renderer and its parts
// but no agent, so a placed slime stays exactly where the spawner put it.
class SlimeSpawnTest : public islet::testing::SceneFixture {
protected:
    islet::WalkableSurfaceBuilder* builder = nullptr;
    SceneObject* floor = nullptr;
    SlimeSpawnHandler* spawner = nullptr;
    SceneObject* slimeTemplate = nullptr;
    testing::Palette Color;

    void SetUp() override {
        scene.SetLayers({"Default", "Walkable"});
        builder = scene.CreateObject("Navigation")->AddComponent<islet::WalkableSurfaceBuilder>();
        builder->size = {40, 20, 40};
        testing::AddHub(scene)->WalkableSurface = builder;

        slimeTemplate = scene.CreateDetached("WildSlime");
        // Clones start switched off like their template, which keeps them hidden until the spawner
        // has found them a place.
        slimeTemplate->SetActive(false);
        auto* movement = slimeTemplate->AddComponent<SlimeMovement>();
        SceneObject* body = scene.CreateDetached("Body");
        body->transform().SetParent(&slimeTemplate->transform());
        auto* renderer = body->AddComponent<islet::MeshRenderer>();
        auto* suction = body->AddComponent<SlimeSuctionHandler>();
        suction->rend = renderer;
        // These links stay inside the template. ColorOf() follows them on a clone to read the
        // colour that clone was given.
        movement->slimeSuctionHandler = suction;
        movement->icosphere = renderer;

        floor = scene.CreateObject("Floor");
        floor->SetActive(false);
        floor->layer = scene.LayerIndex("Walkable");
        // The box is 1 high and centred here, which puts its top at height 0.
        floor->transform().SetPosition({0, -0.5f, 0});
        auto* box = floor->AddComponent<islet::BoxCollider>();
        box->size = {10, 1, 10};
        spawner = floor->AddComponent<SlimeSpawnHandler>();
        spawner->slimeTemplate = movement;
        spawner->col = box;
        for (const char* name : {"Red", "Green", "Blue", "Yellow", "Purple"})
            spawner->materials.emplace_back(Color(name));
    }
    // The day event is static and outlives the scene, so handlers left on it would be called by
    // the next test's dawn.
    void TearDown() override { DayNightCycle::OnDayHappened.Clear(); }

    // Every wild slime clone in the scene, placed or not.
    std::vector<SlimeMovement*> Slimes() { return scene.FindObjectsOfType<SlimeMovement>(true); }
    std::string ColorOf(SlimeMovement* slime) {
        islet::Material* m = slime->slimeSuctionHandler->rend->material.get();
        return m ? m->name : "(none)";
    }
    void Dawn() { DayNightCycle::OnDayHappened.Raise(); }
    // Makes a new object on each call, so successive touches share only the name, and it is the
    // name that the spawner counts by.
    islet::Collision TouchBy(const std::string& name) {
        SceneObject* part = scene.CreateObject(name);
        return islet::Collision(*part->AddComponent<islet::SphereCollider>(), Vec3(0), Vec3(0, 1, 0));
    }
};

TEST_F(SlimeSpawnTest, StartFloorGetsFourSlimesHalfASecondAfterItIsEnabled) {
    spawner->isStartFloor = true;
    spawner->spawnSlimes = true;
    floor->SetActive(true);
    EXPECT_TRUE(builder->lastBuild().ok) << "enabling a spawner rebuilds the walkable mesh";
    // The checks fall on either side of the two delays: nothing at 0.45 s, four hidden clones at
    // 0.55 s, and all of them placed by 0.7 s.
    RunFor(0.45);
    EXPECT_TRUE(Slimes().empty());
    RunFor(0.1);
    ASSERT_EQ(Slimes().size(), 4u);
    for (SlimeMovement* slime : Slimes()) EXPECT_FALSE(slime->object().activeSelf()) << "switched on only once placed";
    RunFor(0.15);
    for (SlimeMovement* slime : Slimes()) {
        Vec3 at = slime->transform().position();
        EXPECT_TRUE(slime->object().activeSelf());
        EXPECT_EQ(slime->object().parent(), nullptr) << "clones are not the spawner's children";
        EXPECT_FLOAT_EQ(at.y, 0.5f);
        // The floor reaches from -5 to 5, and slimes keep 1 unit from its edges.
        EXPECT_GE(at.x, -4.0f);
        EXPECT_LE(at.x, 4.0f);
        EXPECT_GE(at.z, -4.0f);
        EXPECT_LE(at.z, 4.0f);
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(SlimeSpawnTest, OtherFloorsGetOneToThreeAndSpawnSlimesFalseGetsNone) {
    struct Case {
        bool spawnSlimes;
        int least, most;
    } cases[] = {{true, 1, 3}, {false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spawnSlimes);
        std::set<std::size_t> sizes;
        spawner->spawnSlimes = c.spawnSlimes;
        // Thirty rounds make a missing size very unlikely: were the three equally likely, the
        // chance would be about 1 in 60,000.
        for (int round = 0; round < 30; ++round) {
            floor->SetActive(true);
            RunFor(0.7);
            std::size_t n = Slimes().size();
            EXPECT_GE(n, static_cast<std::size_t>(c.least));
            EXPECT_LE(n, static_cast<std::size_t>(c.most));
            sizes.insert(n);
            // Placed slimes outlive the floor being switched off, so they would be counted again
            // in the next round. Switching it off is what lets the next SetActive(true) start a
            // new batch.
            for (SlimeMovement* slime : Slimes()) scene.Remove(slime->object());
            floor->SetActive(false);
            Frame();
        }
        // For 1 to 3 slimes this expects three different sizes; for none it expects one, the size
        // 0.
        EXPECT_EQ(sizes.size(), static_cast<std::size_t>(c.most - c.least + 1)) << "every batch size turns up";
    }
}

TEST_F(SlimeSpawnTest, SameColourAppliesToTheEnableBatchOnly) {
    spawner->isStartFloor = true;
    spawner->spawnSlimes = true;
    spawner->spawnSameColor = true;
    floor->SetActive(true);
    RunFor(0.7);
    std::set<std::string> enableColors;
    for (SlimeMovement* slime : Slimes()) enableColors.insert(ColorOf(slime));
    EXPECT_EQ(enableColors.size(), 1u);

    bool mixed = false;
    // A dawn batch may be a single slime, or two that happen to match, so the draw is repeated
    // until one batch shows two colours.
    for (int dawn = 0; dawn < 30 && !mixed; ++dawn) {
        // Clears the last batch so that each set of colours belongs to one dawn only.
        for (SlimeMovement* slime : Slimes()) scene.Remove(slime->object());
        Frame();
        Dawn();
        RunFor(0.7);
        std::set<std::string> batch;
        for (SlimeMovement* slime : Slimes()) batch.insert(ColorOf(slime));
        mixed = batch.size() > 1;
    }
    EXPECT_TRUE(mixed) << "dawn batches draw a colour per slime";
}

TEST_F(SlimeSpawnTest, DawnRestocksOnlyAFloorWithNoSlimeLeftAndAlwaysLogs) {
    floor->SetActive(true);
    // One counted touch stands for a slime still on the floor. The dawn is then logged but brings
    // no new batch.
    spawner->OnCollisionBegin(TouchBy("Root"));
    Dawn();
    RunFor(0.7);
    EXPECT_TRUE(Slimes().empty());
    EXPECT_EQ(Infos(), std::vector<std::string>{"Spawning more slimes"});

    // The touch ends with a different object of the same name, and the count still returns to 0.
    spawner->OnCollisionEnd(TouchBy("Root"));
    EXPECT_EQ(spawner->slimesSpawned, 0);
    Dawn();
    RunFor(0.45);
    EXPECT_TRUE(Slimes().empty()) << "the dawn batch waits half a second too";
    RunFor(0.25);
    std::size_t n = Slimes().size();
    EXPECT_GE(n, 1u);
    EXPECT_LE(n, 2u);
    EXPECT_EQ(Infos().size(), 2u);
}

TEST_F(SlimeSpawnTest, OnlyPartsNamedExactlyRootAreCounted) {
    floor->SetActive(true);
    const char* names[] = {"Root", "root", "Root ", "Body"};
    // The count runs on through the loop: Root raises it to 1, and the names that differ in case,
    // by a trailing space or altogether must leave it there.
    const int expected[] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        spawner->OnCollisionBegin(TouchBy(names[i]));
        EXPECT_EQ(spawner->slimesSpawned, expected[i]);
    }
}

TEST_F(SlimeSpawnTest, ARestingRootBodyCountsUntilItIsRemoved) {
    floor->SetActive(true);
    SceneObject* part = scene.CreateObject("Root");
    // The sphere of radius 0.25 starts 0.05 above the floor and drops onto it, so the count comes
    // from a real contact.
    part->transform().SetPosition({1, 0.3f, 1});
    part->AddComponent<islet::SphereCollider>()->radius = 0.25f;
    part->AddComponent<islet::PhysicsBody>();
    RunFor(1.0);
    EXPECT_EQ(spawner->slimesSpawned, 1);
    // The object goes while still touching. If removal did not end the contact, the floor would
    // count it for good and dawn would never restock.
    scene.Remove(*part);
    Frame();
    EXPECT_EQ(spawner->slimesSpawned, 0);
}

TEST_F(SlimeSpawnTest, TheFloorItselfIsNoObstacleButOthersAre) {
    floor->SetActive(true);
    // A sphere of radius 0.5 at this height just reaches the floor's top at 0, so the floor has to
    // be left out explicitly.
    EXPECT_EQ(spawner->DetectCollisions({0, 0.5f, 0}), 0);
    SceneObject* rock = scene.CreateObject("Rock");
    rock->transform().SetPosition({2, 0.5f, 0});
    rock->AddComponent<islet::BoxCollider>();
    SceneObject* zone = scene.CreateObject("Zone");
    zone->AddComponent<islet::BoxCollider>()->isTrigger = true;
    // From 1.2 the sphere reaches x = 1.7 and meets the rock around x = 2; from 0 it reaches only
    // 0.5, where the trigger zone is all there is besides the floor.
    EXPECT_EQ(spawner->DetectCollisions({1.2f, 0.5f, 0}), 1);
    EXPECT_EQ(spawner->DetectCollisions({0, 0.5f, 0}), 0) << "trigger volumes are no obstacle";
}

TEST_F(SlimeSpawnTest, SlimesOfOneBatchDoNotLandOnEachOther) {
    // Every slime takes room: the template's body is solid.
    slimeTemplate->transform().GetChild(0)->object().AddComponent<islet::SphereCollider>()->radius = 0.5f;
    spawner->col->size = {4.4f, 1, 4.4f};  // room to draw in: 2.4 x 2.4 units
    spawner->isStartFloor = true;
    spawner->spawnSlimes = true;
    floor->SetActive(true);
    RunFor(0.7);
    // Each new slime's clearance sphere (radius 0.5) misses the bodies placed before it.
    std::vector<SlimeMovement*> slimes = Slimes();
    // Not four: in such a small space some slimes may find no free place and be given up.
    ASSERT_GE(slimes.size(), 2u);
    for (std::size_t i = 0; i < slimes.size(); ++i)
        for (std::size_t j = i + 1; j < slimes.size(); ++j) {
            // The order of placing is not known here, so the smaller body is used, which gives a
            // bound valid both ways. With scales 0.8 and 1.2 it is 0.4, and the distance must
            // exceed 0.9.
            float bodies = 0.5f * std::min(slimes[i]->transform().localScale.x, slimes[j]->transform().localScale.x);
            EXPECT_GT(glm::distance(slimes[i]->transform().position(), slimes[j]->transform().position()),
                      0.5f + bodies);
        }
}

TEST_F(SlimeSpawnTest, NoFreeRoomGivesThePlacementUpWithOneWarningAndNoHiddenClone) {
    SceneObject* crate = scene.CreateObject("Crate");
    crate->transform().SetPosition({0, 1, 0});
    // Wider than the floor and standing on it from height 0 to 2, so every position is blocked.
    crate->AddComponent<islet::BoxCollider>()->size = {12, 2, 12};
    spawner->isStartFloor = true;
    spawner->spawnSlimes = true;
    floor->SetActive(true);
    RunFor(0.7);
    // Gives the clones that were given up a further frame to leave the scene before they are
    // counted.
    Frame();
    EXPECT_TRUE(Slimes().empty());
    EXPECT_EQ(Warnings().size(), 4u) << "one warning per slime given up";
}

TEST_F(SlimeSpawnTest, NarrowFloorPlacesOnItsCentreLine) {
    // Taking 1 unit off both sides of a width of 1.5 leaves less than nothing to draw from, so x
    // falls back to the middle of the box, which the shifted centre puts at 3.
    spawner->col->size = {1.5f, 1, 10};
    spawner->col->center = {3, 0, 0};
    spawner->isStartFloor = true;
    spawner->spawnSlimes = true;
    floor->SetActive(true);
    RunFor(0.7);
    ASSERT_FALSE(Slimes().empty());
    for (SlimeMovement* slime : Slimes()) EXPECT_FLOAT_EQ(slime->transform().position().x, 3.0f);
}

TEST_F(SlimeSpawnTest, SwitchedOffBeforePlacementLeavesNoHiddenClone) {
    spawner->isStartFloor = true;
    spawner->spawnSlimes = true;
    floor->SetActive(true);
    // Stops between the two delays, when the four clones exist but are not yet placed; this is the
    // only moment at which switching off could leave them behind.
    RunFor(0.55);
    ASSERT_EQ(Slimes().size(), 4u);
    floor->SetActive(false);
    Frame();
    EXPECT_TRUE(Slimes().empty());
    Dawn();
    RunFor(1);
    EXPECT_TRUE(Slimes().empty()) << "a switched-off spawner does not hear the dawn";
}

TEST_F(SlimeSpawnTest, SwitchedOffAfterPlacementKeepsItsSlimes) {
    spawner->isStartFloor = true;
    spawner->spawnSlimes = true;
    floor->SetActive(true);
    // Here placement is over, so the same switch-off must leave the slimes alone.
    RunFor(0.7);
    ASSERT_EQ(Slimes().size(), 4u);
    floor->SetActive(false);
    Frame();
    std::vector<SlimeMovement*> kept = Slimes();
    EXPECT_EQ(kept.size(), 4u) << "placed slimes are the island's, not the floor's";
    for (SlimeMovement* slime : kept) EXPECT_TRUE(slime->object().activeInHierarchy());
}

}  // namespace
}  // namespace game
