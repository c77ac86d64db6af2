/*
 * Exercises the hub's bookkeeping: the enemy allowance kept in the preferences, the counts of
 * spawned and destroyed enemies, the respawn panel, the debug gold, and the rule that a single hub
 * holds the static Instance. The stored allowance is read in the hub's first frame, so a test
 * fills the store or sets the fields first, runs a frame, and then compares. The tables of stored
 * values build a new scene for each case, because each needs a first frame of its own.
 */
#include "game/common/game_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/prefs/prefs.h"
#include "game/common/score_handler.h"
#include "game/player/camera_follow.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Prefs;

class GameManagerTest : public islet::testing::SceneFixture {};

TEST_F(GameManagerTest, FirstFrameReadsTheEnemyAllowance) {
    struct Case {
        const char* what;
        bool stored;
        int value;
        int expected;
    } cases[] = {
        {"a new game allows 4", false, 0, 4}, {"stored value", true, 7, 7}, {"stored 0 is read as 0", true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        islet::Scene local;
        if (c.stored) Prefs::Of(local).SetInt("EnemySpawnCount", c.value);
        GameManager* hub = testing::AddHub(local);
        // None of the cases expects 99, so the check shows that the first frame replaces the
        // scene's value even when nothing is stored.
        hub->enemySpawnCount = 99;
        local.RunFrame(1.0f / 60);
        EXPECT_EQ(hub->enemySpawnCount, c.expected);
    }
}

TEST_F(GameManagerTest, AStoredAllowanceBeyondSaneBoundsIsReadAsTheBoundAndNeverGrowsPastIt) {
    struct Case {
        const char* what;
        int stored;
        int read;
        bool warns;
    } cases[] = {
        {"the bound itself", 1000, 1000, false},
        {"just past it", 1001, 1000, true},
        {"the int maximum", std::numeric_limits<int>::max(), 1000, true},
        {"below zero", -1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        islet::Scene local;
        Prefs::Of(local).SetInt("EnemySpawnCount", c.stored);
        GameManager* hub = testing::AddHub(local);
        local.RunFrame(1.0f / 60);
        EXPECT_EQ(hub->enemySpawnCount, c.read);
        EXPECT_EQ(local.log.Count(islet::LogLevel::Warning), c.warns ? 1u : 0u);
        hub->InceraseEnemeySpawnCount();
        // A stored 1001 is read as 1000 and stays there after the increase, while -1 is read as 0
        // and becomes 1.
        EXPECT_EQ(hub->enemySpawnCount, std::min(c.read + 1, 1000));
        EXPECT_EQ(Prefs::Of(local).GetInt("EnemySpawnCount"), hub->enemySpawnCount);
    }
}

TEST_F(GameManagerTest, IncreaseBeforeTheFirstFrameCountsFromTheSceneValueAndIsReadBack) {
    GameManager* hub = testing::AddHub(scene);
    hub->enemySpawnCount = 2;  // the scene's value
    // No frame has run yet, so the count goes from the scene's 2 to 3 and is stored. The first
    // frame then finds 3 in the store and does not fall back to a new game's 4.
    hub->InceraseEnemeySpawnCount();
    EXPECT_EQ(Prefs::Of(scene).GetInt("EnemySpawnCount"), 3);
    Frame();
    EXPECT_EQ(hub->enemySpawnCount, 3);
    hub->InceraseEnemeySpawnCount();
    EXPECT_EQ(hub->enemySpawnCount, 4);
    EXPECT_EQ(Prefs::Of(scene).GetInt("EnemySpawnCount"), 4);
}

TEST_F(GameManagerTest, FirstFrameEnablesTheFollowCamera) {
    CameraFollowing* camera = scene.CreateObject("Camera")->AddComponent<CameraFollowing>();
    camera->SetEnabled(false);
    GameManager* hub = testing::AddHub(scene);
    hub->cameraFollowing = camera;
    EXPECT_FALSE(camera->enabled());
    Frame();
    EXPECT_TRUE(camera->enabled());
}

TEST_F(GameManagerTest, EnemyCounters) {
    GameManager* hub = testing::AddHub(scene);
    Frame();
    EXPECT_TRUE(hub->AllEnemiesDestroyed()) << "none spawned, none destroyed";
    // With nothing stored the allowance is 4, so the fourth spawn uses it up and a fifth is
    // refused.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(hub->CanSpawnEnemy());
        hub->EnemySpawned();
    }
    EXPECT_FALSE(hub->CanSpawnEnemy());
    EXPECT_FALSE(hub->AllEnemiesDestroyed());
    hub->enemiesDestroyed = 4;
    EXPECT_TRUE(hub->AllEnemiesDestroyed());
    hub->enemiesDestroyed = 2;
    // Reset with 4 spawned and 2 destroyed: both return to 0, which counts as all destroyed and
    // allows spawning again.
    hub->ResetEnemies();
    EXPECT_EQ(hub->enemiesSpawned, 0);
    EXPECT_EQ(hub->enemiesDestroyed, 0);
    EXPECT_TRUE(hub->AllEnemiesDestroyed());
    EXPECT_TRUE(hub->CanSpawnEnemy());
}

TEST_F(GameManagerTest, RespawnPanelAndDebugGold) {
    GameManager* hub = testing::AddHub(scene);
    islet::SceneObject* panel = scene.CreateObject("RespawnPanel");
    panel->SetActive(false);
    hub->respawnPanel = panel;
    hub->EnableRespawnPanel();
    EXPECT_TRUE(panel->activeSelf());

    hub->AddGoldDebug();  // no ledger: nothing happens
    EXPECT_FALSE(Prefs::Of(scene).HasKey("Score"));
    ScoreHandler* ledger = testing::AddLedger(scene);
    ledger->ownedGold = 20;
    hub->AddGoldDebug();
    // 20 + 500; the new total is also written to the store at once.
    EXPECT_EQ(ledger->ownedGold, 520);
    EXPECT_EQ(Prefs::Of(scene).GetInt("Score"), 520);
}

TEST_F(GameManagerTest, SecondHubIsRemovedAndTheFirstStaysRegistered) {
    GameManager* first = testing::AddHub(scene, "First");
    GameManager* second = testing::AddHub(scene, "Second");
    EXPECT_EQ(GameManager::Instance.get(), first);
    // The second hub is switched off as soon as it is added, before any frame runs. The test does
    // not touch its pointer after the frame below, since the hub is to be removed by then.
    EXPECT_FALSE(second->enabled());
    ASSERT_EQ(Warnings().size(), 1u);
    Frame();
    EXPECT_EQ(GameManager::Instance.get(), first);
    EXPECT_FALSE(first->isRemoved());
}

}  // namespace
}  // namespace game
