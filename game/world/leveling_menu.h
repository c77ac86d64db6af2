#pragma once
// LevelingMenu: a small menu that levels one turret for free: each press adds
// a shot per second and a unit of range; nothing is charged or stored.
// Closing it puts time back to normal speed.
//
// LevelingStation: marks the leveling station's object; it has no behaviour.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class Turret;

class LevelingMenu : public islet::Component {
    ISLET_COMPONENT(LevelingMenu)
public:
    islet::Ref<Turret> turret;
    islet::Ref<islet::SceneObject> levelingMenu;
    islet::Ref<islet::SceneObject> joy;  // the on-screen joystick; the menu's controls leave it alone

    // Time back to normal speed and the menu hidden.
    void CloseMenu();
    // fireRate +1 and range +1, each new value to the debug log.
    void UpgradeTurretFireRate();
    // The menu's vacuum control: it levels nothing.
    void UpgradeVacuum();
};

class LevelingStation : public islet::Component {
    ISLET_COMPONENT(LevelingStation)
};

}  // namespace game
