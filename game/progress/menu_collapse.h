#pragma once
// MenuCollapse: the collapsible menu panel. Opening it hides the joystick;
// closing it shows the joystick again. The panel's animation parameter
// "show" holds whether it is open; the panel object is shown only while open.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class MenuCollapse : public islet::Component {
    ISLET_COMPONENT(MenuCollapse)
public:
    islet::Ref<islet::SceneObject> PanelMenu;  // the panel, with an animation controller
    islet::Ref<islet::SceneObject> Camera;     // the camera rig, animated with the panel
    islet::Ref<islet::SceneObject> Joystick;   // the on-screen joystick
    float Speed = 5;                           // not used by the behaviour
    bool changeColour = false;                 // not used by the behaviour

    // Toggles the panel (and the camera rig) and shows the joystick exactly while the panel is closed.
    void ShowIdleMenu();
};

}  // namespace game
