#pragma once
// Reads the scene's presentation state into a DrawList and a camera: every
// enabled mesh renderer of an active object with its primitive and its
// material's colour, the lights, the ambient colour, water, line renderers,
// particle bursts; the main camera's view.

#include "apps/islet/window/camera_view.h"
#include "apps/islet/window/draw_list.h"

namespace islet {
class Scene;
}

namespace islet::window {

class ScenePainter {
public:
    // The main camera's view of a width × height surface, or a view over the origin when there is none.
    CameraView Camera(Scene& scene, int width, int height) const;
    // Fills list (cleared first) with what the camera sees.
    void Paint(Scene& scene, const CameraView& camera, DrawList& list);
};

}  // namespace islet::window
