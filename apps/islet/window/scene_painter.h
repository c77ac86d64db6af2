#pragma once
// Reads the scene's presentation state into a DrawList and a camera: every
// enabled mesh renderer of an active object with its primitive and its
// material's colour, the lights (the sun's intensity, point lights such as
// the player's), the ambient colour, the water surface, line renderers and
// particle bursts; the main camera's view. It also gathers what the heads-up
// display draws: the active canvases and the world-space text labels.

#include <utility>
#include <vector>

#include "apps/islet/window/camera_view.h"
#include "apps/islet/window/draw_list.h"

namespace islet {
class Canvas;
class Scene;
class Transform;
class WorldText;
}  // namespace islet

namespace islet::window {

struct HudItems {
    std::vector<Canvas*> canvases;      // by sort order, then tree order
    std::vector<WorldText*> worldTexts;  // in tree order
    void Clear() {
        canvases.clear();
        worldTexts.clear();
    }
};

class ScenePainter {
public:
    // The main camera's view of a width × height surface, or a view over the origin when there is none.
    static CameraView Camera(Scene& scene, int width, int height);
    // Fills list and hud (both cleared first) with what the scene shows.
    void Paint(Scene& scene, const CameraView& camera, DrawList& list, HudItems& hud);

private:
    // Adds what one object shows; false for a canvas, whose subtree the heads-up display draws.
    bool PaintObject(Scene& scene, Transform& t, const CameraView& camera, DrawList& list, HudItems& hud);

    // Objects still to visit, each with the squash it is drawn with (an index into squashes_, -1 none).
    std::vector<std::pair<Transform*, int>> stack_;
    std::vector<Mat4> squashes_;
    int squash_ = -1;  // the squash of the object being painted
    std::vector<Vec3> points_;
    bool haveSun_ = false;
    bool haveAmbient_ = false;
};

}  // namespace islet::window
