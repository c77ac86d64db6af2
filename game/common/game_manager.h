#pragma once
// GameManager: the game scene's hub. Holds the references many components
// use (player, jar, coin flight, health, clock, farms, companion), the
// player's normal speed and the night's enemy counters.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace islet {
class WalkableSurfaceBuilder;
}

namespace game {

class CameraFollowing;
class CompanionAI;
class DayNightCycle;
class GoldLerp;
class PlayerHP;
class SlimeFarmHandler;
class SlimePickUpHandler;

class GameManager : public islet::Component {
    ISLET_COMPONENT(GameManager)
public:
    // The registered hub; absent until one wakes.
    static islet::Ref<GameManager> Instance;

    islet::Ref<islet::SceneObject> player;
    islet::Ref<game::SlimePickUpHandler> SlimePickupHandler;
    // Rebuilds the walkable mesh on request.
    islet::Ref<islet::WalkableSurfaceBuilder> WalkableSurface;
    islet::Ref<game::GoldLerp> GoldLerp;
    islet::Ref<game::PlayerHP> PlayerHP;
    islet::Ref<game::DayNightCycle> DayNightCycle;
    // Enemies allowed per night; the first frame reads it from "EnemySpawnCount" (4 when missing,
    // 0 to 1000: a stored value outside reads as the nearer end, with a warning).
    int enemySpawnCount = 0;
    int enemiesSpawned = 0;
    int enemiesDestroyed = 0;
    std::vector<islet::Ref<SlimeFarmHandler>> allUnlockedSlimeFarms;
    int playerMoveSpeed = 5;
    islet::Ref<CompanionAI> companion;
    // The follow camera, enabled on the hub's first frame.
    islet::Ref<CameraFollowing> cameraFollowing;
    islet::Ref<islet::SceneObject> respawnPanel;
    // A turret slot has been unlocked in this game (the free first turret, or a restored one).
    bool firstTurretUnlocked = false;

    // enemySpawnCount += 1 (up to 1000), stored under "EnemySpawnCount". A turret bought raises it; a
    // turret restored at a start does not, since its purchase already did.
    void InceraseEnemeySpawnCount();
    void EnemySpawned() { ++enemiesSpawned; }
    bool CanSpawnEnemy() const { return enemiesSpawned < enemySpawnCount; }
    // The spawn loops of one night (named by the clock's day switches begun at its start) bring at most
    // the allowance in all. An early dawn resets the counters above and the loops go on into the day,
    // but without this a turret that kills each enemy before the next arrives would bring enemies and
    // a dawn every 1.5 s for ever. A newer night's loops take over from an older night's.
    void CountNightSpawn(unsigned night);
    bool NightAllowanceUsed(unsigned night) const;
    // True when every enemy spawned since the last reset is destroyed (also when none spawned).
    bool AllEnemiesDestroyed() const { return enemiesSpawned == enemiesDestroyed; }
    void ResetEnemies();
    // Shows the panel offered after the player dies.
    void EnableRespawnPanel();
    // Development aid: 500 gold through the ledger.
    void AddGoldDebug();
    // A counted enemy died: coins fly from the player, 10 gold is paid, and once every enemy spawned
    // so far is destroyed the day switch starts and the counters go back to 0.
    void EnemyDestroyed();
    // Bound to the respawn panel's button: a day switch starts, the player comes back where it fell
    // at full health and normal speed, the panel hides and the counters go back to 0.
    void RespawnPlayer();

private:
    void OnWake() override;
    void OnFirstFrame() override;

    unsigned spawnNight_ = 0;  // not saved: the spawn loops' bookkeeping
    int nightSpawns_ = 0;      // not saved: the spawn loops' bookkeeping
};

}  // namespace game
