#pragma once
// Draws the heads-up display with Dear ImGui's background draw list, under
// the window's own overlays: the world-space text labels first, then every
// active canvas element where its rectangle puts it (the canvas has already
// scaled its reference size to the window): images with their fill and
// colour (tinted by their button), text labels with their colour and alpha,
// the on-screen joystick.

#include <utility>
#include <vector>

#include "apps/islet/window/camera_view.h"
#include "apps/islet/window/scene_painter.h"
#include "apps/islet/window/screen_layout.h"
#include "engine/core/color.h"

struct ImFont;
struct ImDrawList;

namespace islet {
class Image;
}

namespace islet::window {

class HudPainter {
public:
    // Draws inside the current ImGui frame; font is the large label font.
    void Paint(const HudItems& items, const CameraView& camera, ImFont* font);
    // Where the last frame put the display's pieces and the world's labels.
    const ScreenLayout& layout() const { return layout_; }

private:
    void PaintCanvas(Canvas& canvas, ImDrawList& draw, ImFont* font, float screenHeight);
    void PaintWorldTexts(const CameraView& camera, ImDrawList& draw, ImFont* font);

    std::vector<Transform*> stack_;
    std::vector<std::pair<const Image*, Color>> tints_;
    ScreenLayout layout_;
    ImFont* font_ = nullptr;
    MeasureText measure_;
};

}  // namespace islet::window
