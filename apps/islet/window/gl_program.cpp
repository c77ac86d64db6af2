/*
 * Compiles two shader stages and links them into one program. Build passes each body through
 * Compile, which puts the ShaderPreamble text in front, so LoadGl must have run first. A failed
 * build frees the objects it made and leaves a message in error.
 */
#include "apps/islet/window/gl_program.h"

#include <vector>

namespace islet::window {
namespace {

// The info log of a shader or a program, whose length and text come through the given getters.
template <class GetLength, class GetLog>
std::string InfoLog(GLuint id, GetLength getLength, GetLog getLog) {
    GLint length = 0;
    getLength(id, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so an empty log still reads as an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
    getLog(id, length, nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum stage, const char* source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* parts[] = {ShaderPreamble(), source};
    // Null lengths mean each part ends at its zero byte; GL joins them in order, so the version
    // line comes first.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
                InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked here and live until the program goes, so this release
    // covers both outcomes of the link.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + InfoLog(id_, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(id_);
        // Zero keeps the destructor from deleting it again.
        id_ = 0;
        return false;
    }
    return true;
}

}  // namespace islet::window
