#pragma once
// DragMap: pans its object (the camera rig) across the map while the pointer
// rests in a band along an edge of the screen, within +-panLimit along x and
// z. A pointer that has not moved since the rig woke is nowhere on the screen
// yet (no mouse over the window, no touch) and pans nothing.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class DragMap : public islet::Component {
    ISLET_COMPONENT(DragMap)
public:
    float panSpeed = 20;            // world units per second
    float panBorderThickness = 10;  // width of the edge band, pixels
    islet::Vec2 panLimit{0, 0};     // x within +-panLimit.x, z within +-panLimit.y

    void OnWake() override;
    void OnFrame() override;

private:
    islet::Vec2 wakePointer_{0, 0};
    bool pointerSeen_ = false;
};

}  // namespace game
