#include "apps/islet/window/hud_painter.h"

#include <imgui.h>

#include "engine/core/scene.h"

namespace islet::window {

void HudPainter::Paint(Scene& scene, const CameraView& camera, ImFont* font) {}

}  // namespace islet::window
