#pragma once
// The window's own overlays, drawn with Dear ImGui over the game: the pause
// overlay (Escape), the debug overlay (F1), and the notice that progress is
// not being saved.

#include <cstddef>
#include <string>

namespace islet::window {

struct DebugFigures {
    float frameMilliseconds = 0;
    float drawMilliseconds = 0;  // CPU time of drawing and the interface, last frame
    int physicsSteps = 0;
    std::size_t objectCount = 0;
    std::size_t meshCount = 0;
    int width = 0, height = 0;
    int buildIndex = -1;
    const char* sceneName = "";
};

enum class PauseChoice { None, Resume, Quit };

// A small centred panel with Resume and Quit.
PauseChoice DrawPauseOverlay(int width, int height);
// Figures in the top left corner.
void DrawDebugOverlay(const DebugFigures& figures);
// A banner along the bottom of the window, shown for as long as the save does not work.
void DrawSaveNotice(const std::string& text, int width, int height);

}  // namespace islet::window
