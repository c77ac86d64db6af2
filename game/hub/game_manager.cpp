/*
 * Serves as the scene's hub: other components reach the player, the clock and the shared counters
 * through Instance. Two separate tallies run here. Spawned against destroyed enemies decides when
 * the night is won and day is set, while the per-night spawn count decides whether the night's
 * allowance is used up. The allowance itself is kept in the preferences store, read on the first
 * frame and written back at each increase.
 */
#include "game/common/game_manager.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/nav/walkable_surface_builder.h"
#include "engine/prefs/prefs.h"
#include "game/common/pref_keys.h"
#include "game/common/saturating.h"
#include "game/common/score_handler.h"
#include "game/common/single_instance.h"
#include "game/common/stored_values.h"
#include "game/defence/day_night_cycle.h"
#include "game/player/camera_follow.h"
#include "game/player/player.h"
#include "game/progress/gold_lerp.h"

namespace game {

using islet::Prefs;

islet::Ref<GameManager> GameManager::Instance;

namespace {
constexpr int defaultEnemySpawnCount = 4;
// No island holds enough turrets to come near this; a stored allowance beyond it is damage.
constexpr int maxEnemySpawnCount = 1000;
constexpr int debugGold = 500;
constexpr int killGold = 10;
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
        .Op("AddGoldDebug", &GameManager::AddGoldDebug)
        .Op("EnemyDestroyed", &GameManager::EnemyDestroyed)
        .Op("RespawnPlayer", &GameManager::RespawnPlayer);
}

// Instance is set at wake, ahead of the first-frame code that reads it, such as SaveManager's.
void GameManager::OnWake() {
    RegisterSingleInstance(Instance, *this);
}

void GameManager::OnFirstFrame() {
    if (cameraFollowing) cameraFollowing->SetEnabled(true);
    enemySpawnCount = ReadStoredInt(scene(), prefkey::enemySpawnCount, defaultEnemySpawnCount, 0, maxEnemySpawnCount);
}

void GameManager::InceraseEnemeySpawnCount() {
    // The cap holds at 1000: a further call stores 1000 again.
    enemySpawnCount = std::min(SaturatingAdd(enemySpawnCount, 1), maxEnemySpawnCount);
    Prefs::Of(scene()).SetInt(prefkey::enemySpawnCount, enemySpawnCount);
}

// Nights are expected to rise. A count for an earlier night is dropped, and the first count for a
// later one starts the tally from 0.
void GameManager::CountNightSpawn(unsigned night) {
    if (night < spawnNight_) return;
    if (night > spawnNight_) {
        spawnNight_ = night;
        nightSpawns_ = 0;
    }
    ++nightSpawns_;
}

// With an allowance of 4 and four spawns counted in night 3, night 3 is used up, night 4 is still
// open and night 2 is closed for good. Asking does not change the tally; CountNightSpawn alone
// moves it to a new night.
bool GameManager::NightAllowanceUsed(unsigned night) const {
    if (night < spawnNight_) return true;
    return night == spawnNight_ && nightSpawns_ >= enemySpawnCount;
}

// The night's spawn tally is left alone, so a respawn in the middle of a night does not grant a
// fresh allowance.
void GameManager::ResetEnemies() {
    enemiesSpawned = 0;
    enemiesDestroyed = 0;
}

void GameManager::EnableRespawnPanel() {
    if (respawnPanel) respawnPanel->SetActive(true);
}

void GameManager::AddGoldDebug() {
    if (ScoreHandler::Instance) ScoreHandler::Instance->AddGold(debugGold);
}

void GameManager::EnemyDestroyed() {
    enemiesDestroyed = SaturatingAdd(enemiesDestroyed, 1);
    // The member GoldLerp hides the class of that name inside this scope, so the type needs the
    // game:: prefix. The same goes for DayNightCycle below.
    if (game::GoldLerp* flight = GoldLerp.get())
        if (player) flight->StartCoinAnim(player->transform());
    if (ScoreHandler::Instance) ScoreHandler::Instance->AddGold(killGold);
    // With 4 spawned, the fourth kill makes the counters equal and brings the day. Both then
    // return to 0, so the next wave is compared from a clean start.
    if (enemiesSpawned == enemiesDestroyed) {
        if (game::DayNightCycle* clock = DayNightCycle.get()) clock->SetDay();
        ResetEnemies();
    }
}

void GameManager::RespawnPlayer() {
    // Searches the scene for the clock, so this works even when the hub's own DayNightCycle
    // reference is empty.
    if (auto* clock = scene().FindObjectOfType<game::DayNightCycle>()) clock->ResetDayNightCycle();
    if (Player* character = player ? player->GetComponent<Player>() : nullptr) character->Respawn();
    if (respawnPanel) respawnPanel->SetActive(false);
    ResetEnemies();
}

}  // namespace game
