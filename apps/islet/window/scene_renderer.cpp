/*
 * Draws one frame's draw list with two shader programs, lit for instanced primitives and unlit for
 * coloured triangles and lines. Init has to succeed before Draw, as it builds the programs,
 * uniform locations, meshes and vertex arrays that Draw relies on. Draw sorts the see-through
 * meshes, packs every instance into one staging vector and uploads it once. It then walks that
 * buffer with a running index, so the packing order and the drawing order must stay the same.
 * Lines and unlit triangles share a second stream buffer, refilled for each call.
 */
#include "apps/islet/window/scene_renderer.h"

#include <algorithm>
#include <cstddef>

namespace islet::window {
namespace {

// The model matrix takes attribute locations 2 to 5, one per column, which is why the colour sits
// at 6. Normals go through the inverse transpose so that they stay perpendicular to surfaces under
// uneven scaling.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// The sun direction is the way the light travels, hence the minus sign. A point light carries its
// range in w and fades with the square of the remaining share: at distance 5 with range 10, fade
// is 0.5 and the light counts a quarter. The 1e-4 floor avoids dividing by zero at the light
// itself.
const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec4 uPointPosition[4];
uniform vec3 uPointColor[4];
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPosition[i].xyz - vWorld;
        float d = length(toLight);
        float fade = clamp(1.0 - d / uPointPosition[i].w, 0.0, 1.0);
        light += uPointColor[i] * fade * fade * max(dot(n, toLight / max(d, 1e-4)), 0.0);
    }
    fragColor = vec4(vColor.rgb * light, vColor.a);
}
)";

// Positions are already in world space, so there is no model matrix here.
const char* kUnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kUnlitFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Binds a stream buffer with room for bytes. The old storage is orphaned
// every time, so the driver never waits for draws that still read it.
void Reserve(GLuint buffer, std::size_t bytes, std::size_t& capacity) {
    // Leaves the buffer bound, which the callers' glBufferSubData relies on.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Grows at least twofold and never shrinks: from 1000 bytes, a request for 1200 gives 2000 and
    // one for 5000 gives 5000.
    if (bytes > capacity) capacity = std::max<std::size_t>(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
}

}  // namespace

// Names still zero were never created, as when Init failed on a shader, and are skipped.
SceneRenderer::~SceneRenderer() {
    for (GpuMesh& mesh : meshes_) {
        if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
        if (mesh.vertices) glDeleteBuffers(1, &mesh.vertices);
    }
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (colorVao_) glDeleteVertexArrays(1, &colorVao_);
    if (colorBuffer_) glDeleteBuffers(1, &colorBuffer_);
}

bool SceneRenderer::Init(std::string& error) {
    if (!lit_.Build(kLitVertex, kLitFragment, error)) return false;
    if (!unlit_.Build(kUnlitVertex, kUnlitFragment, error)) return false;
    litViewProjection_ = lit_.Uniform("uViewProjection");
    litSunDirection_ = lit_.Uniform("uSunDirection");
    litSunColor_ = lit_.Uniform("uSunColor");
    litAmbient_ = lit_.Uniform("uAmbient");
    litPointCount_ = lit_.Uniform("uPointCount");
    litPointPosition_ = lit_.Uniform("uPointPosition");
    litPointColor_ = lit_.Uniform("uPointColor");
    unlitViewProjection_ = unlit_.Uniform("uViewProjection");

    // GL objects are made only after both programs build, so a failed Init leaves these names at
    // zero.
    glGenBuffers(1, &instanceBuffer_);
    for (int k = 0; k < kPrimitiveCount; ++k) {
        std::vector<MeshVertex> vertices = BuildPrimitive(static_cast<Primitive>(k));
        GpuMesh& mesh = meshes_[k];
        mesh.count = static_cast<GLsizei>(vertices.size());
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // The vertex array remembers the buffer bound at this call, so the mesh's own buffer must
        // be bound by now.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        // The model columns and the colour advance once per instance, not per vertex. Their
        // pointers are left to DrawInstances, because they depend on where a batch starts.
        for (GLuint a = 2; a <= 6; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    glGenVertexArrays(1, &colorVao_);
    glBindVertexArray(colorVao_);
    glGenBuffers(1, &colorBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, colorBuffer_);
    // Only enabled here; DrawColored sets both pointers after filling the buffer.
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glBindVertexArray(0);
    return true;
}

// Draws count instances starting at index first of the uploaded instance buffer. The caller must
// have the lit program in use and the instances uploaded.
void SceneRenderer::DrawInstances(const GpuMesh& mesh, std::size_t first, std::size_t count) {
    if (count == 0) return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // OpenGL ES 3.0 and desktop 3.3 have no base-instance draw, so the start is built into the
    // attribute offsets: first = 3 skips three whole MeshInstance records.
    const std::size_t base = first * sizeof(MeshInstance);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + column * sizeof(Vec4)));
    }
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
    glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.count, static_cast<GLsizei>(count));
}

// Program and blending are the caller's choice. A second call in the same frame may reuse the
// buffer, since Reserve gives it new storage and the earlier draw keeps the old.
void SceneRenderer::DrawColored(const std::vector<ColorVertex>& vertices, GLenum mode) {
    if (vertices.empty()) return;
    glBindVertexArray(colorVao_);
    Reserve(colorBuffer_, vertices.size() * sizeof(ColorVertex), colorCapacity_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColorVertex)),
                    vertices.data());
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, position)));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, color)));
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
}

void SceneRenderer::Draw(DrawList& list, const CameraView& camera) {
    glViewport(0, 0, camera.width, camera.height);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, list.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Lets a later surface at exactly the same depth draw over an earlier one, which the default
    // GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    glUseProgram(lit_.id());
    glUniformMatrix4fv(litViewProjection_, 1, GL_FALSE, &camera.viewProjection[0][0]);
    // Normalizing a zero vector would yield NaN, so a missing direction becomes straight down.
    Vec3 sun = glm::length(list.sunDirection) > 1e-6f ? glm::normalize(list.sunDirection) : Vec3(0, -1, 0);
    glUniform3fv(litSunDirection_, 1, &sun[0]);
    glUniform3fv(litSunColor_, 1, &list.sunColor[0]);
    glUniform3fv(litAmbient_, 1, &list.ambient[0]);
    // The light count must fit these arrays and the shader's four slots.
    Vec4 positions[kMaxPointLights];
    Vec3 colors[kMaxPointLights];
    for (int i = 0; i < list.pointLightCount; ++i) {
        // The shader divides by the range, so it is kept above zero.
        positions[i] = Vec4(list.pointLights[i].position, std::max(list.pointLights[i].range, 1e-3f));
        colors[i] = list.pointLights[i].color;
    }
    glUniform1i(litPointCount_, list.pointLightCount);
    // With no lights the shader's loop does not run, so stale values there do no harm.
    if (list.pointLightCount > 0) {
        glUniform4fv(litPointPosition_, list.pointLightCount, &positions[0][0]);
        glUniform3fv(litPointColor_, list.pointLightCount, &colors[0][0]);
    }
    // Every instance of the frame goes up in one upload: opaque lists by kind, then see-through back to front.
    std::sort(list.seeThrough.begin(), list.seeThrough.end(),
              [](const SeeThroughMesh& a, const SeeThroughMesh& b) { return a.depth > b.depth; });
    staging_.clear();
    for (const auto& instances : list.meshes) staging_.insert(staging_.end(), instances.begin(), instances.end());
    for (const SeeThroughMesh& mesh : list.seeThrough) staging_.push_back(mesh.instance);
    if (!staging_.empty()) {
        Reserve(instanceBuffer_, staging_.size() * sizeof(MeshInstance), instanceCapacity_);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(staging_.size() * sizeof(MeshInstance)),
                        staging_.data());
    }
    // If the first two kinds hold 3 and 2 instances and the others none, they start at 0 and 3,
    // and first ends at 5, where the see-through instances begin.
    std::size_t first = 0;
    for (int k = 0; k < kPrimitiveCount; ++k) {
        DrawInstances(meshes_[k], first, list.meshes[k].size());
        first += list.meshes[k].size();
    }

    glUseProgram(unlit_.id());
    glUniformMatrix4fv(unlitViewProjection_, 1, GL_FALSE, &camera.viewProjection[0][0]);
    DrawColored(list.debugLines, GL_LINES);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawColored(list.unlitTriangles, GL_TRIANGLES);
    if (!list.seeThrough.empty()) {
        // Depth testing stays on, so opaque surfaces still hide these meshes, but they write no
        // depth and so cannot cut each other out.
        glDepthMask(GL_FALSE);
        // Uniforms belong to their program, so the camera and lights set earlier still hold.
        glUseProgram(lit_.id());
        // One draw per mesh, because the depth order can mix primitive kinds.
        for (const SeeThroughMesh& mesh : list.seeThrough) DrawInstances(meshes_[static_cast<int>(mesh.kind)], first++, 1);
        // glClear leaves the depth buffer alone while the mask is off, so the next frame needs it
        // back on.
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace islet::window
