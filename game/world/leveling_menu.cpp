/*
 * Raises one turret's fire rate and range by 1 per press, with no upper limit here, and on closing
 * restores the time scale and hides the menu object.
 */
#include "game/world/leveling_menu.h"

#include <fmt/format.h>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "game/defence/turret.h"

namespace game {

ISLET_REGISTER(LevelingMenu) {
    type.Field("turret", &LevelingMenu::turret)
        .Field("levelingMenu", &LevelingMenu::levelingMenu)
        .Field("joy", &LevelingMenu::joy)
        .Op("CloseMenu", &LevelingMenu::CloseMenu)
        .Op("UpgradeTurretFireRate", &LevelingMenu::UpgradeTurretFireRate)
        .Op("UpgradeVacuum", &LevelingMenu::UpgradeVacuum);
}

ISLET_REGISTER(LevelingStation) {}

void LevelingMenu::CloseMenu() {
    // Set ahead of the null check, so time returns to normal speed even when no menu object is
    // set.
    scene().time.timeScale = 1;
    if (levelingMenu) levelingMenu->SetActive(false);
}

void LevelingMenu::UpgradeTurretFireRate() {
    // With no turret set, a press changes and logs nothing.
    Turret* levelled = turret.get();
    if (!levelled) return;
    levelled->fireRate += 1;
    scene().log.Info(fmt::format("{}", levelled->fireRate));
    levelled->range += 1;
    scene().log.Info(fmt::format("{}", levelled->range));
}

void LevelingMenu::UpgradeVacuum() {}

}  // namespace game
