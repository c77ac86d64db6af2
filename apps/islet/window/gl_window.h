#pragma once
// The SDL2 window with its GL context, OpenGL ES 3.0 where the machine offers
// it (as a phone does) and desktop OpenGL 3.3 core otherwise, the GL functions
// loaded from it and Dear ImGui bound to both. One per process.

#include <string>

#include "apps/islet/window/gl_api.h"

struct SDL_Window;
struct ImFont;

namespace islet::window {

class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Opens a resizable window of width × height pixels; false with a message in error.
    // vsync: wait for the display's refresh on every swap (runs at the display's rate).
    // allowOffscreen: with no display, draw into SDL's offscreen surface (runs nobody watches).
    bool Open(const std::string& title, int width, int height, bool vsync, bool allowOffscreen, GlChoice gl,
              std::string& error);
    SDL_Window* handle() const { return window_; }
    // The kind of context it draws on.
    GlApi api() const { return api_; }
    // The drawable size in pixels (can differ from the window size on high-density displays).
    int width() const { return width_; }
    int height() const { return height_; }
    // Window coordinates to drawable pixels.
    float pixelScaleX() const { return scaleX_; }
    float pixelScaleY() const { return scaleY_; }
    // Reads the drawable size again (after a resize event).
    void RefreshSize();
    void Swap();
    // The large font that game labels are drawn with.
    ImFont* labelFont() const { return labelFont_; }
    // The renderer's name as GL reports it ("llvmpipe (LLVM 15.0.6, 256 bits)").
    std::string RendererName() const;
    // The context's version as GL reports it ("OpenGL ES 3.2 Mesa 22.3.6").
    std::string VersionName() const;
    // Why ES was not had, when Auto fell back to desktop GL; empty otherwise.
    const std::string& fallbackReason() const { return fallbackReason_; }

private:
    // Makes the window and a context of one kind, and loads its functions; false with why.
    bool TryContext(GlApi api, const std::string& title, int width, int height, std::string& why);
    void DropContext();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlApi api_ = GlApi::Es;
    ImFont* labelFont_ = nullptr;
    bool imgui_ = false;
    bool imguiGl_ = false;
    bool sdl_ = false;
    std::string fallbackReason_;
    int width_ = 0, height_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace islet::window
