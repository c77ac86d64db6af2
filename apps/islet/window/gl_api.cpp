/*
 * Defines the shared GL function pointers, fills them from the current context and remembers which
 * kind was loaded. One macro list drives both definition and loading, so the two cannot drift
 * apart. The pointers start null, so LoadGl must succeed before any GL call.
 */
#include "apps/islet/window/gl_api.h"

#include <SDL.h>

namespace islet::window {

#define ISLET_GL_DEFINE(type, name) type name = nullptr;
ISLET_GL_FUNCTIONS(ISLET_GL_DEFINE)
#undef ISLET_GL_DEFINE

namespace {
GlApi loaded = GlApi::Desktop;
}  // namespace

const char* GlApiName(GlApi api) {
    return api == GlApi::Es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

bool LoadGl(GlApi api, std::string& error) {
    std::string missing;
#define ISLET_GL_LOAD(type, name)                                \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if (!name) missing += (missing.empty() ? "" : ", ") + std::string(#name);
    ISLET_GL_FUNCTIONS(ISLET_GL_LOAD)
#undef ISLET_GL_LOAD
    if (!missing.empty()) {
        error = std::string(GlApiName(api)) + " lacks " + missing;
        return false;
    }
    // Set only on success, so shaders keep the preamble of the last kind that loaded fully.
    loaded = api;
    return true;
}

GlApi LoadedGlApi() {
    return loaded;
}

const char* ShaderPreamble() {
    // highp is what desktop GL computes in anyway, so both kinds compute alike.
    return loaded == GlApi::Es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                               : "#version 330 core\n";
}

}  // namespace islet::window
