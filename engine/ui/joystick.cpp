/*
 * Turns pointer, touch, scripted or axis input into one stick vector each frame. ReadInput first
 * tries to continue the drag in progress, then looks for a new one starting inside the rectangle,
 * and falls back to the other sources when neither holds. touchId_ and dragging carry a drag from
 * one frame to the next.
 */
#include "engine/ui/joystick.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace islet {

ISLET_REGISTER(Joystick) {
    type.Field("deadZone", &Joystick::deadZone)
        .Field("handleRange", &Joystick::handleRange)
        .Field("axes", &Joystick::axes)
        .Field("dragging", &Joystick::dragging);
}

void Joystick::OnEnable() { UiSystems::Ensure(scene()).AddJoystick(*this); }

// Clearing the drag here keeps a stick that is enabled again from resuming an old one.
void Joystick::OnDisable() {
    axes = {0, 0};
    dragging = false;
    touchId_ = -1;
}

Vec2 Joystick::handleOffset() const {
    const UiRect* rect = GetComponent<UiRect>();
    if (!rect) return {0, 0};
    Vec2 size = rect->rectSize();
    return axes * (std::min(size.x, size.y) * 0.5f * handleRange);
}

Vec2 Joystick::ApplyDeadZone(Vec2 raw) const {
    float length = glm::length(raw);
    // Values past the dead zone are not rescaled: with deadZone 0.1, a length of 0.05 gives zero
    // and 0.2 stays 0.2. Vectors longer than 1 shrink to 1, so (3, 4) becomes (0.6, 0.8).
    if (length <= deadZone || length == 0) return {0, 0};
    return length > 1 ? raw / length : raw;
}

void Joystick::ReadInput(const Input& input) {
    const UiRect* rect = GetComponent<UiRect>();
    ScreenRect area = rect ? rect->screenRect() : ScreenRect{};
    float reach = std::min(area.width, area.height) * 0.5f * handleRange;

    Vec2 held{0, 0};
    bool holding = false;
    // A running drag is not tested against the area, so the finger may leave the rectangle and
    // keep hold.
    if (dragging && touchId_ < 0 && input.pointerHeld()) {
        held = input.pointerPosition();
        holding = true;
    } else if (dragging && touchId_ >= 0) {
        for (const Touch& t : input.touches())
            if (t.id == touchId_ && t.phase != Touch::Phase::Ended) {
                held = t.position;
                holding = true;
            }
    }
    if (!holding && rect) {
        touchId_ = -1;
        if (input.pointerPressedThisFrame() && area.Contains(input.pointerPosition())) {
            held = input.pointerPosition();
            holding = true;
        } else {
            for (const Touch& t : input.touches())
                if (t.phase == Touch::Phase::Began && area.Contains(t.position)) {
                    touchId_ = t.id;
                    held = t.position;
                    holding = true;
                    break;
                }
        }
    }
    dragging = holding;

    // With the area's centre at (100, 100) and a reach of 50, holding (125, 100) gives (0.5, 0).
    Vec2 raw{0, 0};
    if (holding && reach > 0) raw = (held - area.center()) / reach;
    else if (input.scriptedJoystickHeld()) raw = input.scriptedJoystick();
    else raw = {input.GetAxis("Horizontal"), input.GetAxis("Vertical")};
    axes = ApplyDeadZone(raw);
}

}  // namespace islet
