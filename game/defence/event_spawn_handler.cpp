/*
 * Picks, whenever the object is enabled, between spawning a wave, placing an unclaimed reward
 * again and doing nothing, going by two stored keys, one for the win and one for the chosen
 * reward. Spawned enemies carry a reference back to this handler, through which EnemyHP reports
 * their deaths. enemiesToKill links the two halves: SpawnEnemies sets it, CheckRemainingEnemies
 * counts it down, and running out leads to SpawnReward.
 */
#include "game/defence/event_spawn_handler.h"

#include <fmt/format.h>

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"
#include "game/common/pref_keys.h"
#include "game/defence/enemy_hp.h"

namespace game {

using islet::Prefs;

namespace {
constexpr double waveDelay = 0.5;
// A wave is 2 or 3 enemies.
constexpr int fewestEnemies = 2;
constexpr int mostEnemies = 3;
const islet::Quat noRotation(1, 0, 0, 0);

bool IsReward(int rewardNumber) {
    return rewardNumber == 1 || rewardNumber == 2;
}
}  // namespace

ISLET_REGISTER(EventSpawnHandler) {
    type.Field("eventID", &EventSpawnHandler::eventID)
        .Field("enemyTemplate", &EventSpawnHandler::enemyTemplate)
        .Field("rewardObj", &EventSpawnHandler::rewardObj)
        .Field("rewardSpawnPos", &EventSpawnHandler::rewardSpawnPos)
        .Field("enemySpawnPoints", &EventSpawnHandler::enemySpawnPoints)
        .Field("enemiesToKill", &EventSpawnHandler::enemiesToKill)
        .Op("CheckRemainingEnemies", &EventSpawnHandler::CheckRemainingEnemies)
        .Op("SpawnReward", &EventSpawnHandler::SpawnReward);
}

void EventSpawnHandler::OnEnable() {
    if (!IsWon()) {
        StartRoutine(SpawnEnemies());
        return;
    }
    if (ClaimedReward() != 0) return;
    const std::string key = prefkey::Keyed(prefkey::reward, eventID);
    // ClaimedReward gives 0 both for a missing key and for an unusable value; HasKey tells them
    // apart, so only a stored value such as 7 is logged.
    if (Prefs::Of(scene()).HasKey(key))
        scene().log.Warning(fmt::format("{} holds {}, which is no reward; the event's reward is placed again", key,
                                        Prefs::Of(scene()).GetInt(key)));
    PlaceReward();
}

islet::Routine EventSpawnHandler::SpawnEnemies() {
    co_await islet::Seconds(waveDelay);
    // The upper bound of the integer draw is exclusive, hence the + 1 that lets 3 come up.
    const int drawn = scene().random.Range(fewestEnemies, mostEnemies + 1);
    // Only enemies that can die count, so the wave's last death always comes.
    int placed = 0;
    for (int i = 0; i < drawn; ++i) {
        const islet::Transform* point = static_cast<std::size_t>(i) < enemySpawnPoints.size()
                                            ? enemySpawnPoints[static_cast<std::size_t>(i)].get()
                                            : nullptr;
        // Skips this enemy only: a draw of 3 with two spawn points set still places 2.
        if (!point || !enemyTemplate) continue;
        islet::SceneObject* enemy = islet::Clone(*enemyTemplate, point->position(), noRotation);
        // A clone without EnemyHP could never report its death, so it is left out of the count.
        if (EnemyHP* health = enemy ? enemy->GetComponent<EnemyHP>() : nullptr) {
            health->eventSpawnHandler = this;
            ++placed;
        }
    }
    if (placed < drawn)
        scene().log.Warning(fmt::format("{}: a wave of {} enemies, but only {} could be placed (spawn points: {})",
                                        object().Path(), drawn, placed, enemySpawnPoints.size()));
    // Replaces the old count instead of adding to it, so survivors of an earlier wave are not
    // included, though their deaths still lower it. That is why the check below tests for 0 or
    // less.
    enemiesToKill = placed;
}

void EventSpawnHandler::CheckRemainingEnemies() {
    enemiesToKill -= 1;
    // Enemies of an earlier wave may outlive the win; their deaths place no further reward.
    if (enemiesToKill <= 0 && !IsWon()) SpawnReward();
}

void EventSpawnHandler::SpawnReward() {
    PlaceReward();
    const std::string key = prefkey::Keyed(prefkey::event, eventID);
    // IsWon asks only whether the key exists, so the stored number does not matter and an eventID
    // of 0 works too.
    if (!Prefs::Of(scene()).HasKey(key)) Prefs::Of(scene()).SetInt(key, eventID);
}

void EventSpawnHandler::PlaceReward() {
    if (placedReward_ || !rewardObj) return;
    islet::Transform* spot = rewardSpawnPos.get();
    // Without a spot the reward appears at the handler's own position and gets no parent.
    const islet::Vec3 at = spot ? spot->position() : transform().position();
    placedReward_ = islet::Clone(*rewardObj, at, noRotation, spot);
}

bool EventSpawnHandler::IsWon() const {
    return Prefs::Of(scene()).HasKey(prefkey::Keyed(prefkey::event, eventID));
}

int EventSpawnHandler::ClaimedReward() const {
    const int stored = Prefs::Of(scene()).GetInt(prefkey::Keyed(prefkey::reward, eventID));
    return IsReward(stored) ? stored : 0;
}

void EventSpawnHandler::RewardClaimed(int rewardNumber) {
    // Other numbers are dropped, so they cannot overwrite a choice already recorded.
    if (IsReward(rewardNumber)) Prefs::Of(scene()).SetInt(prefkey::Keyed(prefkey::reward, eventID), rewardNumber);
}

}  // namespace game
