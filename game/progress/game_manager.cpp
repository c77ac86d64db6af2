/*
 * Gives other components one shared place, reached through Instance, for scene references and the
 * enemy counters. CanSpawnEnemy compares enemiesSpawned with enemySpawnCount, EnemySpawned raises
 * the first, and AllEnemiesDestroyed compares spawned with destroyed. ResetEnemies starts a new
 * round of counting. The spawn limit outlives the session through the preference store, while the
 * two counters are not stored.
 */
#include "game/progress/game_manager.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/nav/walkable_surface_builder.h"
#include "engine/prefs/prefs.h"
#include "game/defence/day_night_cycle.h"
#include "game/defence/player_hp.h"
#include "game/player/camera_follow.h"
#include "game/player/slime_pick_up_handler.h"
#include "game/progress/gold_lerp.h"
#include "game/progress/pref_keys.h"
#include "game/progress/score_handler.h"
#include "game/progress/single_instance.h"
#include "game/slimes/companion_ai.h"
#include "game/slimes/slime_farm_handler.h"

namespace game {

using islet::Prefs;

islet::Ref<GameManager> GameManager::Instance;

namespace {
constexpr int defaultEnemySpawnCount = 4;
constexpr int debugGold = 500;
}  // namespace

ISLET_REGISTER(GameManager) {
    type.Field("player", &GameManager::player)
        .Field("SlimePickupHandler", &GameManager::SlimePickupHandler)
        .Field("WalkableSurface", &GameManager::WalkableSurface)
        .Field("GoldLerp", &GameManager::GoldLerp)
        .Field("PlayerHP", &GameManager::PlayerHP)
        .Field("DayNightCycle", &GameManager::DayNightCycle)
        .Field("enemySpawnCount", &GameManager::enemySpawnCount)
        .Field("enemiesSpawned", &GameManager::enemiesSpawned)
        .Field("enemiesDestroyed", &GameManager::enemiesDestroyed)
        .Field("allUnlockedSlimeFarms", &GameManager::allUnlockedSlimeFarms)
        .Field("playerMoveSpeed", &GameManager::playerMoveSpeed)
        .Field("companion", &GameManager::companion)
        .Field("cameraFollowing", &GameManager::cameraFollowing)
        .Field("respawnPanel", &GameManager::respawnPanel)
        .Field("firstTurretUnlocked", &GameManager::firstTurretUnlocked)
        .Op("InceraseEnemeySpawnCount", &GameManager::InceraseEnemeySpawnCount)
        .Op("EnemySpawned", &GameManager::EnemySpawned)
        .Op("ResetEnemies", &GameManager::ResetEnemies)
        .Op("EnableRespawnPanel", &GameManager::EnableRespawnPanel)
        .Op("AddGoldDebug", &GameManager::AddGoldDebug);
}

void GameManager::OnWake() { RegisterSingleInstance(Instance, *this); }

void GameManager::OnFirstFrame() {
    if (cameraFollowing) cameraFollowing->SetEnabled(true);
    auto& prefs = Prefs::Of(scene());
    // HasKey separates a missing entry from a stored 0, which is kept as it is. The result
    // replaces whatever limit the scene data set.
    enemySpawnCount = prefs.HasKey(prefkey::enemySpawnCount) ? prefs.GetInt(prefkey::enemySpawnCount)
                                                             : defaultEnemySpawnCount;
}

// Call this after OnFirstFrame has loaded the limit; earlier, it would store the scene's value
// plus one over the saved count. Raising 4 gives 5, so CanSpawnEnemy then allows a fifth enemy.
void GameManager::InceraseEnemeySpawnCount() {
    enemySpawnCount += 1;
    Prefs::Of(scene()).SetInt(prefkey::enemySpawnCount, enemySpawnCount);
}

// Both counters must be cleared together, because AllEnemiesDestroyed tests them for equality:
// after 4 spawned and 4 destroyed, clearing just one would leave 0 against 4.
void GameManager::ResetEnemies() {
    enemiesSpawned = 0;
    enemiesDestroyed = 0;
}

void GameManager::EnableRespawnPanel() {
    if (respawnPanel) respawnPanel->SetActive(true);
}

void GameManager::AddGoldDebug() {
    // Without a registered ledger the gold is dropped silently.
    if (ScoreHandler::Instance) ScoreHandler::Instance->AddGold(debugGold);
}

}  // namespace game
