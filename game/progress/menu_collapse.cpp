/*
 * Toggles a menu panel, using the panel's own animation parameter as the record of whether it is
 * open. The camera rig and joystick are then set from that one reading.
 */
#include "game/progress/menu_collapse.h"

#include "engine/data/registry.h"
#include "engine/present/animation_controller.h"

namespace game {

using islet::AnimationController;

namespace {
constexpr const char showParameter[] = "show";
}  // namespace

ISLET_REGISTER(MenuCollapse) {
    type.Field("PanelMenu", &MenuCollapse::PanelMenu)
        .Field("Camera", &MenuCollapse::Camera)
        .Field("Joystick", &MenuCollapse::Joystick)
        .Field("Speed", &MenuCollapse::Speed)
        .Field("changeColour", &MenuCollapse::changeColour)
        .Op("ShowIdleMenu", &MenuCollapse::ShowIdleMenu);
}

void MenuCollapse::ShowIdleMenu() {
    if (!PanelMenu) return;
    AnimationController* panel = PanelMenu->GetComponent<AnimationController>();
    // Without a controller there is no open state to read, so nothing changes, the joystick
    // included.
    if (!panel) return;
    // Read before SetBool overwrites it; every later step depends on the old value.
    bool wasShown = panel->GetBool(showParameter);
    panel->SetBool(showParameter, !wasShown);
    // Our animation clips carry no motion, so the panel is shown and hidden with its state.
    PanelMenu->SetActive(!wasShown);
    if (Camera)
        if (AnimationController* rig = Camera->GetComponent<AnimationController>()) rig->SetBool(showParameter, !wasShown);
    if (Joystick) Joystick->SetActive(wasShown);
}

}  // namespace game
