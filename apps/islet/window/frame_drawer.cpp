/*
 * Draws the world through the renderer, then queues labels and interface in ImGui's background
 * list, which reaches the screen only in EndImGuiFrame. Draw therefore belongs between
 * BeginImGuiFrame and EndImGuiFrame.
 */
#include "apps/islet/window/frame_drawer.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "apps/islet/window/debug_shapes.h"
#include "apps/islet/window/imgui_gl.h"

namespace islet::window {

void FrameDrawer::Draw(Scene& scene, int width, int height, ImFont* labelFont, bool debug) {
    camera_ = ScenePainter::Camera(scene, width, height);
    painter_.Paint(scene, camera_, list_, hudItems_);
    if (debug) {
        PaintNavigation(scene, list_);
        PaintColliders(scene, list_);
        PaintDebugLines(scene, list_);
    }
    meshCount_ = list_.MeshCount();
    renderer_.Draw(list_, camera_);
    hud_.Paint(hudItems_, camera_, labelFont);
    screenDraw_.Paint(scene, camera_, *ImGui::GetBackgroundDrawList());
}

void BeginImGuiFrame() {
    // The backend goes first: it sets the display size and time that NewFrame reads.
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void EndImGuiFrame() {
    ImGui::Render();
    ImGuiGlRender(*ImGui::GetDrawData());
}

}  // namespace islet::window
