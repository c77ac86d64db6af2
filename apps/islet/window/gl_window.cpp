/*
 * Opens the window, settles on a GL kind and ties ImGui to it. Open starts SDL, lets TryContext
 * attempt ES and then desktop as the choice permits, and sets up ImGui only once a context with
 * loaded functions exists. Each stage that succeeds leaves a flag or handle, and the destructor
 * undoes just those, so a failed Open can return at once. Sizes are cached and change only through
 * RefreshSize.
 */
#include "apps/islet/window/gl_window.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <filesystem>

#include "apps/islet/window/imgui_gl.h"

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
        // Both sizes must load from the same path; otherwise the next path is tried.
        if (!io.Fonts->AddFontFromFileTTF(path, 18.0f)) continue;
        if (ImFont* large = io.Fonts->AddFontFromFileTTF(path, 48.0f)) return large;
    }
    // Drops a small face whose large one failed, so the default font serves both uses.
    io.Fonts->Clear();
    return io.Fonts->AddFontDefault();
}

const char* String(GLenum name) {
    // The pointer is null until LoadGl has run, and GL itself gives null for a failed query.
    const GLubyte* text = glGetString ? glGetString(name) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "unknown";
}

}  // namespace

GlWindow::~GlWindow() {
    // ImGui's GL resources go while the GL context still exists, and its SDL backend before the
    // ImGui context that holds its state.
    if (imguiGl_) ImGuiGlShutdown();
    if (imgui_) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    DropContext();
    if (sdl_) SDL_Quit();
}

void GlWindow::DropContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // Cleared so that the destructor does not free them again after a failed attempt.
    context_ = nullptr;
    window_ = nullptr;
}

bool GlWindow::TryContext(GlApi api, const std::string& title, int width, int height, std::string& why) {
    // Attributes are global to SDL and outlast an attempt, so each one starts from the defaults.
    SDL_GL_ResetAttributes();
    if (api == GlApi::Es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The window goes with its context: SDL picks the GL library and the pixel format when it makes it.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        why = std::string("cannot open a window for ") + GlApiName(api) + ": " + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        why = std::string("no ") + GlApiName(api) + " context: " + SDL_GetError();
        DropContext();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (!LoadGl(api, why)) {
        DropContext();
        return false;
    }
    // An ES 2 context may answer a request for 3.0; it lacks what the renderer needs.
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    // An ES 2 context does not know GL_MAJOR_VERSION: it raises an error and leaves major at 0.
    // The loop empties the error queue so later checks do not see it.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (major < 3) {
        why = std::string("no ") + GlApiName(api) + " context: the driver gave " + String(GL_VERSION);
        DropContext();
        return false;
    }
    return true;
}

bool GlWindow::Open(const std::string& title, int width, int height, bool vsync, bool allowOffscreen, GlChoice gl,
                    std::string& error) {
    const char* noDisplay = "no display to open a window on: run with a display, under xvfb-run, or with --headless";
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string(noDisplay) + " (" + SDL_GetError() + ")";
        return false;
    }
    sdl_ = true;
    // Without a display SDL falls back to an offscreen surface nobody can see.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!allowOffscreen && driver && std::string(driver) == "offscreen") {
        error = noDisplay;
        return false;
    }
    std::string why;
    bool opened = false;
    if (gl != GlChoice::Desktop) opened = TryContext(GlApi::Es, title, width, height, why);
    if (!opened && gl != GlChoice::Es) {
        std::string desktopWhy;
        opened = TryContext(GlApi::Desktop, title, width, height, desktopWhy);
        // With Auto both reasons are kept, ES first; with Desktop alone why is still empty here.
        if (!opened) why += (why.empty() ? "" : "; ") + desktopWhy;
    }
    if (!opened) {
        error = why;
        return false;
    }
    api_ = LoadedGlApi();
    if (gl == GlChoice::Auto && api_ == GlApi::Desktop) fallbackReason_ = why;
    // Acts on the current context, so it comes after TryContext.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Stops ImGui from reading or writing its settings file.
    io.IniFilename = nullptr;
    labelFont_ = LoadFonts(io);
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    imgui_ = true;
    // On failure imguiGl_ stays false, so the destructor skips ImGuiGlShutdown but still shuts
    // down the rest.
    if (!ImGuiGlInit(error)) return false;
    imguiGl_ = true;
    RefreshSize();
    return true;
}

void GlWindow::RefreshSize() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    // Kept at 1 or more even for an empty surface. The scales use the raw sizes: 2560 pixels
    // across a window 1280 wide give 2.
    width_ = pw > 0 ? pw : 1;
    height_ = ph > 0 ? ph : 1;
    scaleX_ = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1;
    scaleY_ = h > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1;
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

std::string GlWindow::RendererName() const {
    return String(GL_RENDERER);
}

std::string GlWindow::VersionName() const {
    return String(GL_VERSION);
}

}  // namespace islet::window
