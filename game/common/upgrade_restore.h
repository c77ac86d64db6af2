#pragma once
// What a building's load component asks of the building's upgrade component
// at the start: bring back the level the store remembers. The upgrade
// component lives in a later folder than the farms' and turrets' loaders, so
// they reach it through this interface.

namespace game {

class RestorableUpgrade {
public:
    // storedLevel is the stored "TurretUpgrade" value: the turret's level minus 1. The turret comes back
    // at that level plus 1 with one upgrade step of fire rate and damage per level above 1.
    virtual void RestoreTurretUpgrade(int storedLevel) = 0;
    // storedLevel is the stored "SlimeFarmUpgrade" value: the farm's level minus 1. The farm comes back
    // at that level plus 1 holding capacity slimes, with one step of gold limit per level above 1.
    virtual void RestoreFarmUpgrade(int storedLevel, int capacity) = 0;

protected:
    ~RestorableUpgrade() = default;
};

}  // namespace game
