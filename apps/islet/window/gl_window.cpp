/*
 * Opens an SDL window with an OpenGL 3.3 core context and sets up GLEW and ImGui on it. Open works
 * in stages and records each one in a member, so after a failure at any point the destructor
 * undoes just the stages that succeeded. The drawable's size in pixels is kept apart from the
 * window's size, with the ratio between them as a scale.
 */
#include "apps/islet/window/gl_window.h"

#include <GL/glew.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <filesystem>

namespace islet::window {
namespace {

// A clean sans-serif face where the system has one; ImGui's built-in font otherwise.
// The first font serves the overlays; the second, rasterised large, the game's
// labels, which scale it to their size.
ImFont* LoadFonts(ImGuiIO& io) {
    const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    for (const char* path : candidates) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        // ImGui uses the first font added as its default, so the overlay size has to be loaded
        // before the large one.
        if (!io.Fonts->AddFontFromFileTTF(path, 18.0f)) continue;
        if (ImFont* large = io.Fonts->AddFontFromFileTTF(path, 48.0f)) return large;
    }
    // Drops a small font whose large partner failed to load; the built-in font then serves both
    // uses.
    io.Fonts->Clear();
    return io.Fonts->AddFontDefault();
}

}  // namespace

// Teardown runs in reverse order of opening: the ImGui renderer still needs the GL context to free
// its resources, and the context goes before its window.
GlWindow::~GlWindow() {
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_) SDL_Quit();
}

bool GlWindow::Open(const std::string& title, int width, int height, bool vsync, bool allowOffscreen,
                    std::string& error) {
    const char* noDisplay = "no display to open a window on: run with a display, under xvfb-run, or with --headless";
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string(noDisplay) + " (" + SDL_GetError() + ")";
        return false;
    }
    // Set right after SDL starts, so the early returns below still lead to SDL_Quit.
    sdl_ = true;
    // Without a display SDL falls back to an offscreen surface nobody can see.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!allowOffscreen && driver && std::string(driver) == "offscreen") {
        error = noDisplay;
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so setting them later
    // would have no effect on either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // An interval of 1 makes each swap wait for the display's refresh; 0 swaps at once.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);

    // Core profiles need the experimental path for GLEW to load everything.
    glewExperimental = GL_TRUE;
    GLenum status = glewInit();
    // Without a GLX display (an offscreen driver) GLEW reports an error though the core functions load.
    if (status != GLEW_OK && !(status == GLEW_ERROR_NO_GLX_DISPLAY && glCreateShader)) {
        error = std::string("cannot load OpenGL: ") + reinterpret_cast<const char*>(glewGetErrorString(status));
        return false;
    }
    // Empties the GL error queue, as loading through GLEW can leave an error behind that a later
    // check would mistake for its own.
    while (glGetError() != GL_NO_ERROR) {
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Stops ImGui from saving its window layout to a file.
    io.IniFilename = nullptr;
    labelFont_ = LoadFonts(io);
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // Set only once the context and both backends exist, since the destructor shuts all three down
    // together.
    imgui_ = true;
    RefreshSize();
    return true;
}

// Holds the sizes from the moment of the call, so it has to run again after the window is resized.
void GlWindow::RefreshSize() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    // A size of zero becomes 1, so later divisions by it stay finite.
    width_ = pw > 0 ? pw : 1;
    height_ = ph > 0 ? ph : 1;
    // Drawable pixels per window unit: a window 800 wide with a 1600-pixel drawable gives 2, the
    // factor from window coordinates to pixels.
    scaleX_ = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1;
    scaleY_ = h > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1;
}

void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

std::string GlWindow::RendererName() const {
    const GLubyte* name = glGetString(GL_RENDERER);
    // glGetString returns null when it fails, and a std::string must not be built from null.
    return name ? reinterpret_cast<const char*>(name) : "unknown";
}

}  // namespace islet::window
