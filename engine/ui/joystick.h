#pragma once
// Joystick: the on-screen stick. Its axes are in -1..1 (together within the
// unit circle) and read 0 inside the dead zone. Each frame, at input time, it
// follows, in this order of precedence: a pointer or touch drag that began
// inside its UiRect (the stick's reach is half the rectangle's smaller side
// times handleRange), the input script's joystick, and the arrow keys.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

namespace islet {

class Input;

class Joystick : public Component {
    ISLET_COMPONENT(Joystick)
public:
    float deadZone = 0.1f;    // 0..1 of the reach
    float handleRange = 1;    // the stick's reach as a fraction of the half-size
    Vec2 axes{0, 0};          // this frame's value, written at input time
    bool dragging = false;    // a pointer or touch holds the stick

    float Horizontal() const { return axes.x; }
    float Vertical() const { return axes.y; }
    Vec2 Direction() const { return axes; }
    // Where the handle is drawn, as an offset from the rectangle's centre in canvas units.
    Vec2 handleOffset() const;

    // Reads this frame's input; called by the user interface at step 1.
    void ReadInput(const Input& input);

private:
    void OnEnable() override;
    void OnDisable() override;
    Vec2 ApplyDeadZone(Vec2 raw) const;

    int touchId_ = -1;  // the touch that holds the stick, or -1 for the pointer
};

}  // namespace islet
