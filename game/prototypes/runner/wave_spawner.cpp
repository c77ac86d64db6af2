/*
 * Runs a small state machine from OnFrame, with the sending itself done by a routine that spans
 * many frames. OnFrame counts the pause down and starts SpawnWave; the routine sets SPAWNING, then
 * WAITING when it is through; EnemyIsAlive and WaveCompleted then lead back to COUNTING. The state
 * field is the only link between the routine and OnFrame.
 */
#include "game/prototypes/runner/wave_spawner.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/clone.h"

namespace game {

using namespace islet;

ISLET_REGISTER_RECORD(Wave) {
    type.Field("name", &Wave::name)
        .Field("enemy", &Wave::enemy)
        .Field("count", &Wave::count)
        .Field("rate", &Wave::rate);
}

ISLET_REGISTER(WaveSpawner) {
    type.Field("spawnPoints", &WaveSpawner::spawnPoints)
        .Field("waves", &WaveSpawner::waves)
        .Field("nextWave", &WaveSpawner::nextWave)
        .Field("timeBetweenWaves", &WaveSpawner::timeBetweenWaves)
        .Field("waveCountdown", &WaveSpawner::waveCountdown)
        .Field("searchCountdown", &WaveSpawner::searchCountdown)
        .Field("state", &WaveSpawner::state);
}

namespace {
constexpr int kEnemiesLeftAtWaveEnd = 3;
constexpr float kSearchInterval = 1;
}  // namespace

void WaveSpawner::OnFirstFrame() {
    waveCountdown = timeBetweenWaves;
    if (spawnPoints.empty()) scene().log.Error("No spawn points found");
}

void WaveSpawner::OnFrame() {
    if (state == SpawnState::WAITING) {
        // Once the wave is over the code falls through, so the new pause already loses this
        // frame's time.
        if (EnemyIsAlive()) return;
        WaveCompleted();
    }
    if (waveCountdown <= 0) {
        // A wave index outside the list (an empty list) sends nothing.
        if (state != SpawnState::SPAWNING && nextWave >= 0 && nextWave < static_cast<int>(waves.size()))
            StartRoutine(SpawnWave(waves[nextWave]));
    } else {
        waveCountdown -= scene().time.deltaTime;
    }
}

bool WaveSpawner::EnemyIsAlive() {
    searchCountdown -= scene().time.deltaTime;
    // Between looks the answer is true, meaning keep waiting, whatever the scene holds.
    if (searchCountdown <= 0) {
        searchCountdown = kSearchInterval;
        return scene().FindObjectsWithTag("Enemy").size() != kEnemiesLeftAtWaveEnd;
    }
    return true;
}

void WaveSpawner::WaveCompleted() {
    state = SpawnState::COUNTING;
    waveCountdown = timeBetweenWaves;
    // With 3 waves, index 1 moves on to 2, and index 2 gives 3 > 2 and returns to 0. An empty list
    // also yields 0.
    if (nextWave + 1 > static_cast<int>(waves.size()) - 1) {
        nextWave = 0;
        scene().log.Info("Looping");
    } else {
        nextWave += 1;
    }
}

// The wave is taken by value because the routine outlives the call: its copy stays valid across
// the waits even if the list changes.
Routine WaveSpawner::SpawnWave(Wave _wave) {
    state = SpawnState::SPAWNING;
    // A rate of 2 waits 0.5 seconds after each enemy, the last one included, before WAITING
    // begins.
    for (int i = 0; i < _wave.count; ++i) {
        SpawnEnemy(_wave.enemy);
        // A rate of 0 or less has no wait of its own: the next enemy comes a frame later.
        co_await Seconds(_wave.rate > 0 ? 1 / _wave.rate : 0);
    }
    state = SpawnState::WAITING;
}

void WaveSpawner::SpawnEnemy(Ref<SceneObject> _enemy) {
    SceneObject* enemy = _enemy.get();
    if (!enemy || spawnPoints.empty()) return;
    Transform* point = spawnPoints[scene().random.Range(0, static_cast<int>(spawnPoints.size()))].get();
    if (!point) return;
    Clone(*enemy, point->position(), point->rotation());
    scene().log.Info("Spawning Wave :" + enemy->name);
}

}  // namespace game
