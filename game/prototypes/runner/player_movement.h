#pragma once
// PlayerMovement: keyboard movement. Each frame reads the "Horizontal" and
// "Vertical" axes into move (x and z); each physics step moves the object in
// its own space by move · step time · speed.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class PlayerMovement : public islet::Component {
    ISLET_COMPONENT(PlayerMovement)
public:
    float speed = 2;            // units per second at full input
    islet::Vec3 move{0, 0, 0};  // this frame's input, y always 0

private:
    void OnFrame() override;
    void OnPhysicsStep() override;
};

}  // namespace game
