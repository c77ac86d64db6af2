/*
 * Builds three immediate-mode ImGui windows from the values passed in and keeps nothing between
 * calls. The functions must be called while an ImGui frame is open, because they only submit
 * widgets to it. The pause panel's result is the click seen in that one call, so the caller has to
 * act on it at once.
 */
#include "apps/islet/window/overlays.h"

#include <imgui.h>

namespace islet::window {
PauseChoice DrawPauseOverlay(int width, int height) {
    PauseChoice choice = PauseChoice::None;
    ImGui::GetForegroundDrawList()->AddRectFilled(
        ImVec2(0, 0), ImVec2(static_cast<float>(width), static_cast<float>(height)), IM_COL32(0, 0, 0, 110));
    // The pivot of one half puts the panel's centre on this point, so it stays centred whatever
    // size auto-resize gives it.
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowFocus();
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("Paused", nullptr, flags)) {
        ImGui::TextUnformatted("Paused");
        ImGui::Separator();
        // The width follows the font size, so both buttons match and grow with the text; a height
        // of 0 lets ImGui fit it to the label.
        const ImVec2 button(ImGui::GetFontSize() * 7, 0);
        if (ImGui::Button("Resume", button)) choice = PauseChoice::Resume;
        if (ImGui::Button("Quit", button)) choice = PauseChoice::Quit;
    }
    ImGui::End();
    return choice;
}

void DrawDebugOverlay(const DebugFigures& f) {
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    // NoInputs keeps these figures from claiming the mouse, so a click over them still reaches the
    // game.
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                   ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("Debug", nullptr, flags)) {
        // A frame of 20 ms reads as 50 fps; before a first time is known the figure is 0, and the
        // test avoids dividing by it.
        ImGui::Text("frame %.2f ms (%.0f fps)", f.frameMilliseconds,
                    f.frameMilliseconds > 0 ? 1000.0f / f.frameMilliseconds : 0.0f);
        ImGui::Text("drawing and interface %.2f ms CPU", f.drawMilliseconds);
        ImGui::Text("physics steps %d", f.physicsSteps);
        ImGui::Text("objects %zu, meshes drawn %zu", f.objectCount, f.meshCount);
        ImGui::Text("scene %d %s, %d x %d", f.buildIndex, f.sceneName, f.width, f.height);
    }
    ImGui::End();
}

void DrawSaveNotice(const std::string& text, int width, int height) {
    const float margin = 8;
    // Pivot (0, 1) pins the bottom left corner, so a longer text that wraps makes the banner grow
    // upward and not off the window.
    ImGui::SetNextWindowPos(ImVec2(margin, static_cast<float>(height) - margin), ImGuiCond_Always, ImVec2(0, 1));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width) - 2 * margin, 0), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(120, 20, 20, 255));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
    // The text is passed as an argument, not as the format, so a percent sign in it is printed as
    // it stands.
    if (ImGui::Begin("Save notice", nullptr, flags)) ImGui::TextWrapped("%s", text.c_str());
    ImGui::End();
    ImGui::PopStyleColor();
}

}  // namespace islet::window
