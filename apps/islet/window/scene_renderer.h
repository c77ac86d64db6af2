#pragma once
// Draws a DrawList with OpenGL ES 3.0 or desktop OpenGL 3.3 core: lit
// flat-shaded primitives, instanced per primitive kind, then see-through
// meshes back to front, unlit triangles and debug lines. Needs a current GL
// context for its whole life.

#include <array>
#include <string>
#include <vector>

#include "apps/islet/window/camera_view.h"
#include "apps/islet/window/draw_list.h"
#include "apps/islet/window/gl_api.h"
#include "apps/islet/window/gl_program.h"

namespace islet::window {

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the shaders and the primitive meshes; false with a message in error.
    bool Init(std::string& error);
    // Clears the viewport and draws the list from the camera. The list is reordered (see-through sort).
    void Draw(DrawList& list, const CameraView& camera);

private:
    struct GpuMesh {
        GLuint vao = 0, vertices = 0;
        GLsizei count = 0;
    };

    void DrawInstances(const GpuMesh& mesh, std::size_t first, std::size_t count);
    void DrawColored(const std::vector<ColorVertex>& vertices, GLenum mode);

    GlProgram lit_, unlit_;
    std::array<GpuMesh, kPrimitiveCount> meshes_{};
    std::vector<MeshInstance> staging_;
    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    GLuint colorVao_ = 0, colorBuffer_ = 0;
    std::size_t colorCapacity_ = 0;
    GLint litViewProjection_ = -1, litSunDirection_ = -1, litSunColor_ = -1, litAmbient_ = -1;
    GLint litPointCount_ = -1, litPointPosition_ = -1, litPointColor_ = -1;
    GLint unlitViewProjection_ = -1;
};

}  // namespace islet::window
