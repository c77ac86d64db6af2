#pragma once
// Draws the heads-up display with Dear ImGui's background draw list: every
// active canvas element where its rectangle puts it, scaled from the canvas's
// reference size to the window; and the world-space text labels.

#include "apps/islet/window/camera_view.h"

struct ImFont;

namespace islet {
class Scene;
}

namespace islet::window {

class HudPainter {
public:
    // Draws inside the current ImGui frame; font is the large label font.
    void Paint(Scene& scene, const CameraView& camera, ImFont* font);
};

}  // namespace islet::window
