#include <gtest/gtest.h>

#include "engine/nav/walkable_surface_builder.h"
#include "engine/physics/colliders.h"
#include "engine/prefs/prefs.h"
#include "game/common/game_manager.h"
#include "game/common/score_handler.h"
#include "game/defence/day_night_cycle.h"
#include "game/defence/enemy_ai.h"
#include "game/defence/enemy_hp.h"
#include "game/defence/enemy_spawn_handler.h"
#include "game/defence/player_hp.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using namespace islet;

// A spawn area on a 10 x 10 floor (its own solid box, as the island's floors are), a melee enemy template
// held 2 above the area's origin, the player at the origin, the hub, the ledger and the clock.
class EnemySpawnTest : public islet::testing::SceneFixture {
protected:
    GameManager* hub = nullptr;
    SceneObject* player = nullptr;
    SceneObject* area = nullptr;
    EnemySpawnHandler* spawner = nullptr;
    testing::Clock clock;

    void SetUp() override {
        DayNightCycle::OnNightHappened.Clear();
        DayNightCycle::OnDayHappened.Clear();
        PlayerHP::OnPlayerDied.Clear();
        Prefs::Of(scene).DeleteAll();
        testing::AddLedger(scene);
        hub = testing::AddHub(scene);
        clock = testing::AddClock(scene);
        hub->DayNightCycle = clock.clock;
        player = scene.CreateObject("Player");
        hub->PlayerHP = player->AddComponent<PlayerHP>();
        hub->player = player;
        SceneObject* enemy = scene.CreateDetached("MeleeEnemy");
        enemy->tag = "Enemy";
        enemy->transform().localPosition = {0, 2, 0};
        enemy->AddComponent<EnemyAI>();
        enemy->AddComponent<EnemyHP>();
        area = scene.CreateObject("Floor");
        area->transform().localPosition = {0, -0.5f, 0};
        auto* box = area->AddComponent<BoxCollider>();
        box->size = {10, 1, 10};
        spawner = area->AddComponent<EnemySpawnHandler>();
        spawner->col = box;
        spawner->enemyTemplate = enemy;
        Frame();
    }
    void TearDown() override {
        DayNightCycle::OnNightHappened.Clear();
        DayNightCycle::OnDayHappened.Clear();
        PlayerHP::OnPlayerDied.Clear();
    }
    std::vector<EnemyAI*> Enemies() const { return scene.FindObjectsOfType<EnemyAI>(); }
};

TEST_F(EnemySpawnTest, TheFirstNightBringsFourEnemiesOneEvery1Point5SecondsOnFreePointsOfTheArea) {
    ASSERT_EQ(hub->enemySpawnCount, 4) << "a new game allows 4";
    DayNightCycle::OnNightHappened.Raise();
    ASSERT_EQ(Enemies().size(), 1u) << "the first at once";
    EXPECT_EQ(Enemies()[0]->transform().position(), Vec3(0, 1.5f, 0)) << "unplaced, at the template's offset";
    EXPECT_EQ(Enemies()[0]->object().parent(), area);
    Frame();
    const Vec3 placed = Enemies()[0]->transform().position();
    EXPECT_EQ(placed.y, 0.5f);
    EXPECT_LE(std::abs(placed.x), 4.0f) << "1 inside the box's edges";
    EXPECT_LE(std::abs(placed.z), 4.0f);

    RunFor(1.4);
    EXPECT_EQ(Enemies().size(), 1u);
    RunFor(0.2);
    EXPECT_EQ(Enemies().size(), 2u);
    RunFor(6);
    EXPECT_EQ(Enemies().size(), 4u);
    EXPECT_EQ(hub->enemiesSpawned, 4);
    EXPECT_TRUE(Warnings().empty()) << "the area's own box is no obstacle";
}

TEST_F(EnemySpawnTest, OnlyAPlayerCloserThan40BringsEnemies) {
    struct Case {
        float distance;
        std::size_t spawned;
    };
    for (const Case& c : {Case{39.9f, 1}, Case{40, 0}}) {
        SCOPED_TRACE(c.distance);
        for (EnemyAI* enemy : Enemies()) scene.RemoveNow(enemy->object());
        hub->ResetEnemies();
        player->transform().localPosition = {0, 0.5f, c.distance};
        DayNightCycle::OnNightHappened.Raise();
        EXPECT_EQ(Enemies().size(), c.spawned);
        spawner->StopAllRoutines();
    }
}

TEST_F(EnemySpawnTest, AnEarlyDawnLetsTheLoopsSpawnIntoTheDayUntilTheNightsAllowanceIsUsed) {
    clock.clock->dayNightLengthInSeconds = 1000;  // no dusk comes during the test
    DayNightCycle::OnNightHappened.Raise();
    Frame();
    ASSERT_EQ(Enemies().size(), 1u);
    Enemies()[0]->GetComponent<EnemyHP>()->TakeDamage(100);
    EXPECT_EQ(Infos().back(), "Switching to day!");
    EXPECT_EQ(hub->enemiesSpawned, 0);
    EXPECT_EQ(hub->enemiesDestroyed, 0);

    // Each enemy falls before the next comes, so every kill is an early dawn that resets the counters:
    // the night's loops still bring only its allowance of 4 in all.
    for (int kill = 0; kill < 6; ++kill) {
        RunFor(1.6);
        for (EnemyAI* enemy : Enemies())
            if (!enemy->isDead) enemy->GetComponent<EnemyHP>()->TakeDamage(100);
        Frame();
    }
    EXPECT_EQ(hub->enemiesDestroyed + hub->enemiesSpawned, 0) << "every kill ended a night";
    const int paid = ScoreHandler::Instance->ownedGold;
    EXPECT_EQ(paid, 40) << "four kills of 10 gold, no more";
    RunFor(8);
    EXPECT_TRUE(Enemies().empty()) << "the loops ended with the allowance";

    DayNightCycle::OnNightHappened.Raise();
    EXPECT_EQ(Enemies().size(), 1u) << "the next night spawns again";
}

TEST_F(EnemySpawnTest, AnAreaWithNoFreeRoomSaysSoOnceAndStillPlacesItsEnemies) {
    SceneObject* crate = scene.CreateObject("Crate");
    crate->transform().localPosition = {0, 0.5f, 0};
    crate->AddComponent<BoxCollider>()->size = {12, 2, 12};
    DayNightCycle::OnNightHappened.Raise();
    RunFor(2);
    ASSERT_EQ(Enemies().size(), 2u);
    for (EnemyAI* enemy : Enemies()) {
        const Vec3 at = enemy->transform().position();
        EXPECT_EQ(at.y, 0.5f);
        EXPECT_LE(std::abs(at.x), 4.0f);
        EXPECT_LE(std::abs(at.z), 4.0f);
    }
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("/Floor: no free point"), std::string::npos) << Warnings()[0];
    EXPECT_EQ(hub->enemiesSpawned, 2) << "the enemies count, so the night can still end early";
}

TEST_F(EnemySpawnTest, EnemiesStandOnlyWhereTheGroundIsWalkable) {
    // Only the area's half at x > 0 is walkable ground; the other half is free of colliders but an enemy there
    // could never walk. The area's own box is a trigger here, so that it adds nothing to the ground.
    scene.SetLayers({"Default", "Walkable"});
    auto* builder = scene.CreateObject("Navigation")->AddComponent<WalkableSurfaceBuilder>();
    builder->size = {40, 20, 40};
    hub->WalkableSurface = builder;
    spawner->col->isTrigger = true;
    SceneObject* ground = scene.CreateObject("Ground");
    ground->layer = scene.LayerIndex("Walkable");
    ground->transform().localPosition = {2.5f, -0.51f, 0};
    ground->AddComponent<BoxCollider>()->size = {5, 1, 10};
    builder->Rebuild();
    ASSERT_TRUE(builder->lastBuild().ok);

    clock.clock->dayNightLengthInSeconds = 1000;  // no dawn comes during the test
    hub->enemySpawnCount = 12;
    DayNightCycle::OnNightHappened.Raise();
    RunFor(18);
    ASSERT_EQ(Enemies().size(), 12u);
    // The ground's mesh ends about half a unit inside its edge; an enemy may stand 1 from the mesh.
    for (EnemyAI* enemy : Enemies()) EXPECT_GT(enemy->transform().position().x, -1.0f);
    for (const std::string& warning : Warnings())
        EXPECT_EQ(warning.find("walkable mesh"), std::string::npos) << warning;
}

TEST_F(EnemySpawnTest, DetectCollisionsCountsEverySolidColliderButTheAreasOwnBox) {
    EXPECT_EQ(spawner->DetectCollisions({0, 0.5f, 0}), 0);
    scene.CreateObject("Post")->AddComponent<SphereCollider>();
    scene.CreateObject("Post")->AddComponent<SphereCollider>();
    EXPECT_EQ(spawner->DetectCollisions({0, 0.5f, 0}), 2);
    EXPECT_EQ(spawner->DetectCollisions({3, 0.5f, 3}), 0);
}

}  // namespace
}  // namespace game
