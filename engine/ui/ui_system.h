#pragma once
// The user interface's part in the frame. At input time (step 1, after Input
// latches): canvases lay out for this frame's screen, joysticks read the
// pointer, touches, script and keys, then every pointer press and every touch
// that began is a tap. A tap goes to the topmost element under it that takes
// taps (a Button, a Joystick, an Image with raycastTarget): the nearest
// Button on it or its parents is tapped, so a tap on a button's label taps
// the button. A tap on no element goes to the world: the object that the
// object picker finds along the main camera's ray through the point gets
// OnTap on its components. After animation and tweens (step 6) canvases lay
// out again so what the window draws is where the frame left it.

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/system.h"

namespace islet {

class Canvas;
class Joystick;
class SceneObject;

class UiSystems : public System {
public:
    // Finds the object hit along a ray (physics supplies it: the nearest collider's object).
    using ObjectPicker = std::function<SceneObject*(const Ray&)>;

    // The scene's user-interface systems, added on first use.
    static UiSystems& Ensure(Scene& scene);
    explicit UiSystems(Scene& scene) : scene_(&scene) {}
    int order() const override { return -90; }

    void AddJoystick(Joystick& joystick);
    void AddCanvas(Canvas& canvas);
    // The enabled canvases on active objects, in the order they were enabled.
    const std::vector<Canvas*>& canvases();
    void SetObjectPicker(ObjectPicker picker) { picker_ = std::move(picker); }

    // Taps a screen point now, as a press there would; returns the object tapped or nullptr.
    SceneObject* TapAt(const Vec2& screenPixels);
    // The topmost active element under a screen point that takes taps, or nullptr.
    SceneObject* ElementAt(const Vec2& screenPixels) const;
    // Whether the pointer is over an element that takes taps.
    bool IsPointerOverUi() const;

    void LatchInput(Scene& scene) override;

private:
    Scene* scene_;
    std::vector<Ref<Joystick>> joysticks_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> liveCanvases_;  // what canvases() returned last
    ObjectPicker picker_;
};

// Calls OnTap on every enabled component of an active object (an input script's tap).
void TapObject(SceneObject& object);

}  // namespace islet
