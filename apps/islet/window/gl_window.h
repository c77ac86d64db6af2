#pragma once
// The SDL2 window with its OpenGL 3.3 core context, GLEW loaded and Dear
// ImGui bound to both. One per process.

#include <string>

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
    bool Open(const std::string& title, int width, int height, bool vsync, bool allowOffscreen, std::string& error);
    SDL_Window* handle() const { return window_; }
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

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    ImFont* labelFont_ = nullptr;
    bool imgui_ = false;
    bool sdl_ = false;
    int width_ = 0, height_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace islet::window
