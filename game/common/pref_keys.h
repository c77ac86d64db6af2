#pragma once
// The preference keys of the main game. Fixed keys are plain strings; a keyed
// family is a prefix followed directly by an entity's decimal id ("MapTile12").

#include <string>

namespace game::prefkey {

inline constexpr const char score[] = "Score";
inline constexpr const char slimeCount[] = "SlimeCount";
inline constexpr const char capacity[] = "Capacity";
inline constexpr const char size[] = "Size";
inline constexpr const char vacuumSpeed[] = "VacuumSpeed";
inline constexpr const char vacuumUnlocked[] = "VacuumUnlocked";
inline constexpr const char jarUnlocked[] = "JarUnlocked";
inline constexpr const char companionUnlocked[] = "CompanionUnlocked";
// The capacity of the farm upgraded last, for every farm. Each farm also keeps its own under this
// prefix followed by its id ("SlimeCapacity3"), which a restore prefers.
inline constexpr const char slimeCapacity[] = "SlimeCapacity";
inline constexpr const char enemySpawnCount[] = "EnemySpawnCount";
inline constexpr const char dayNight[] = "DayNight";
inline constexpr const char firstTurretUnlocked[] = "FirstTurretUnlocked";

// Prefixes of the keyed families.
inline constexpr const char mapTile[] = "MapTile";
// The remaining price of a tile purchase left unfinished ("MapTilePrice12").
inline constexpr const char mapTilePrice[] = "MapTilePrice";
inline constexpr const char slimeFarm[] = "SlimeFarm";
inline constexpr const char slimeFarmUpgrade[] = "SlimeFarmUpgrade";
inline constexpr const char slimeFarmUpgradePrice[] = "SlimeFarmUpgradePrice";
inline constexpr const char slimesInFarm[] = "SlimesInFarm";
inline constexpr const char turret[] = "Turret";
inline constexpr const char turretUpgrade[] = "TurretUpgrade";
inline constexpr const char turretUpgradePrice[] = "TurretUpgradePrice";
inline constexpr const char medbay[] = "Medbay";
inline constexpr const char marketUnlocked[] = "MarketUnlocked";
inline constexpr const char event[] = "Event";
// The reward claimed from a won event ("Reward3" holds 1 or 2).
inline constexpr const char reward[] = "Reward";

// The key of one member of a family: the prefix, then the id in decimal ("MapTile-3" for -3).
inline std::string Keyed(const char* prefix, int id) { return prefix + std::to_string(id); }

}  // namespace game::prefkey
