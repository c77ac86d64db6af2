#pragma once
// WaveSpawner: sends waves of enemies from a set of spawn points, one wave
// after another, looping over its list. A pause of timeBetweenWaves comes
// before each wave; after a wave is out it waits, looking at the scene once a
// second, until exactly three active objects tagged "Enemy" remain.
//
// COUNTING (the pause) -> SPAWNING (the wave is sent) -> WAITING (for the
// scene to clear) -> COUNTING with the next wave.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/registry.h"
#include "engine/routine/routine.h"

namespace game {

enum class SpawnState : int { SPAWNING = 0, WAITING = 1, COUNTING = 2 };
ISLET_ENUM(SpawnState, {"SPAWNING", 0}, {"WAITING", 1}, {"COUNTING", 2})

struct Wave {
    ISLET_RECORD(Wave)
    std::string name;                      // for the scene's reader only
    islet::Ref<islet::SceneObject> enemy;  // the template cloned for each enemy
    int count = 0;                         // enemies in the wave
    float rate = 0;                        // enemies per second
};

class WaveSpawner : public islet::Component {
    ISLET_COMPONENT(WaveSpawner)
public:
    std::vector<islet::Ref<islet::Transform>> spawnPoints;
    std::vector<Wave> waves;
    int nextWave = 0;
    float timeBetweenWaves = 5;  // seconds
    float waveCountdown = 0;     // seconds left of the pause; set on the first frame
    float searchCountdown = 1;   // seconds until the next look for enemies
    SpawnState state = SpawnState::COUNTING;

    // Looks for enemies at most once a second; false only when exactly three are active.
    bool EnemyIsAlive();
    // Ends a wave: the pause starts again and the next wave (or the first, after the last) is chosen.
    void WaveCompleted();
    // Sends the wave's enemies, 1 / rate seconds apart, then waits for the scene to clear.
    islet::Routine SpawnWave(Wave _wave);
    // A clone of the template at a random spawn point; nothing without spawn points.
    void SpawnEnemy(islet::Ref<islet::SceneObject> _enemy);

private:
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace game
