#pragma once
// Draws one frame of a scene into the current GL context: the world from the
// main camera, then the heads-up display into the current ImGui frame. The
// window's loop and the drawing benchmark share it.

#include <cstddef>
#include <string>

#include "apps/islet/window/camera_view.h"
#include "apps/islet/window/draw_list.h"
#include "apps/islet/window/hud_painter.h"
#include "apps/islet/window/scene_painter.h"
#include "apps/islet/window/scene_renderer.h"
#include "apps/islet/window/screen_draw_painter.h"

struct ImFont;

namespace islet {
class Scene;
}

namespace islet::window {

class FrameDrawer {
public:
    // Builds the GL resources; false with a message in error.
    bool Init(std::string& error) { return renderer_.Init(error); }
    // Draws the scene on a width × height surface; debug adds the walkable mesh and paths.
    void Draw(Scene& scene, int width, int height, ImFont* labelFont, bool debug);

    const CameraView& camera() const { return camera_; }
    std::size_t meshCount() const { return meshCount_; }
    const ScreenLayout& layout() const { return hud_.layout(); }

private:
    SceneRenderer renderer_;
    ScenePainter painter_;
    HudPainter hud_;
    ScreenDrawPainter screenDraw_;
    DrawList list_;
    HudItems hudItems_;
    CameraView camera_;
    std::size_t meshCount_ = 0;
};

// Starts an ImGui frame for the window's GL context and SDL window.
void BeginImGuiFrame();
// Ends the ImGui frame and draws it over what the GL context holds.
void EndImGuiFrame();

}  // namespace islet::window
