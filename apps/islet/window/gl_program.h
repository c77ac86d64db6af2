#pragma once
// A linked GL shader program built from vertex and fragment source.

#include <string>

#include "apps/islet/window/gl_api.h"

namespace islet::window {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links the bodies of the two stages (everything after the version line, which
    // ShaderPreamble gives for the loaded context); false with the compiler's message in error.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace islet::window
