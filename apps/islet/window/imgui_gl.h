#pragma once
// Draws Dear ImGui's frames through the window's GL functions, on an ES 3.0
// context and a desktop 3.3 core one alike: the interface, its text and the
// screen rectangles' textures. Needs the ImGui context and a loaded, current
// GL context for its whole life; one per process.

#include <string>

struct ImDrawData;

namespace islet::window {

// Builds the shader, the buffers and the font texture; false with a message in error.
bool ImGuiGlInit(std::string& error);
void ImGuiGlShutdown();
// Draws the frame's lists over what the framebuffer holds. Allocates nothing once the buffers have grown.
void ImGuiGlRender(const ImDrawData& data);

}  // namespace islet::window
