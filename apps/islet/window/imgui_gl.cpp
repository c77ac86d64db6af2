/*
 * Turns the draw lists Dear ImGui builds for a frame into GL draw calls. Init creates one State on
 * the heap and keeps it in ImGui's BackendRendererUserData, where render and shutdown find it
 * again, so nothing is drawn until init has succeeded. A render sets the GL state, then uploads
 * each list's vertices and indices into two shared buffers and walks its commands, each drawn with
 * its own scissor box and texture. It ends by turning scissor and blending off, but leaves the
 * viewport and the program as it set them.
 */
#include "apps/islet/window/imgui_gl.h"

#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "apps/islet/window/gl_api.h"
#include "apps/islet/window/gl_program.h"

namespace islet::window {
namespace {

// Locations 0 to 2 are the ones ImGuiGlInit enables and PointAttributes fills, so all three places
// must change together.
const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUV); }
)";

struct State {
    GlProgram program;
    GLint projection = -1, texture = -1;
    GLuint vao = 0, vertices = 0, indices = 0;
    // Sizes in bytes of the GL buffers' storage, kept between lists and frames so that Upload
    // grows them only when a list needs more.
    std::size_t vertexCapacity = 0, indexCapacity = 0;
    GLuint font = 0;
};

// The context is checked first because ImGui::GetIO may not be called without one.
State* Get() {
    return ImGui::GetCurrentContext() ? static_cast<State*>(ImGui::GetIO().BackendRendererUserData) : nullptr;
}

// The id holds the GL texture name itself in a pointer-sized value, not an address; ImGuiGlInit
// makes the opposite cast for the font.
GLuint TextureName(ImTextureID id) {
    return static_cast<GLuint>(reinterpret_cast<std::intptr_t>(id));
}

// Grows a stream buffer to hold bytes and orphans its old storage, so no draw still reading it is waited for.
void Upload(GLenum target, std::size_t bytes, const void* data, std::size_t& capacity) {
    // At least doubles on growth: from 1000 bytes, a need for 1200 gives 2000, and a need for 5000
    // gives 5000.
    if (bytes > capacity) capacity = std::max<std::size_t>(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// ImGui's vertices from the given one on: base vertices without glDrawElementsBaseVertex, which ES 3.0 lacks.
void PointAttributes(unsigned int firstVertex) {
    // With ImGui's default vertex of 20 bytes, first vertex 100 starts at byte 2000. The pointers
    // refer to the buffer bound to GL_ARRAY_BUFFER at the time of the call.
    const std::size_t base = static_cast<std::size_t>(firstVertex) * sizeof(ImDrawVert);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(base + offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(base + offsetof(ImDrawVert, uv)));
    // Normalised, so the packed colour bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(base + offsetof(ImDrawVert, col)));
}

void SetUpState(State& state, const ImDrawData& data, int width, int height) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that coverage adds up in the framebuffer: 0.5 drawn over 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column by column, maps the display rectangle to clip space with y pointing down. For 800 by
    // 600 at origin 0, x 800 gives 2 - 1 = 1, y 0 gives 1 and y 600 gives -2 + 1 = -1. The size
    // must not be zero, which ImGuiGlRender checks beforehand.
    const float projection[16] = {2 / (r - l),       0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
                                  (t + b) / (b - t), 0, 1};
    glUseProgram(state.program.id());
    glUniformMatrix4fv(state.projection, 1, GL_FALSE, projection);
    glUniform1i(state.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(state.vao);
    glBindBuffer(GL_ARRAY_BUFFER, state.vertices);
    // The index buffer binding is stored in the vertex array, so the array has to be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.indices);
}

}  // namespace

bool ImGuiGlInit(std::string& error) {
    ImGuiIO& io = ImGui::GetIO();
    auto* state = new State;
    // Building comes before anything is stored in ImGui, so a failure leaves its IO untouched.
    if (!state->program.Build(kVertex, kFragment, error)) {
        delete state;
        return false;
    }
    io.BackendRendererUserData = state;
    io.BackendRendererName = "islet_gl";
    // Lets ImGui split large lists by vertex offset, so 16-bit indices can serve more than 65536
    // vertices; the render loop has to honour VtxOffset in return.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    state->projection = state->program.Uniform("uProjection");
    state->texture = state->program.Uniform("uTexture");

    glGenVertexArrays(1, &state->vao);
    glGenBuffers(1, &state->vertices);
    glGenBuffers(1, &state->indices);
    glBindVertexArray(state->vao);
    glBindBuffer(GL_ARRAY_BUFFER, state->vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state->indices);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glBindVertexArray(0);

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // The atlas is built here if it was not yet, and the pixels stay owned by it.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &state->font);
    glBindTexture(GL_TEXTURE_2D, state->font);
    // Only level 0 is uploaded, and the default minifying filter wants mipmaps, without which the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(state->font)));
    return true;
}

// Returns at once without a state, as after a failed init or a second call. The GL context must
// still be current for the deletions.
void ImGuiGlShutdown() {
    State* state = Get();
    if (!state) return;
    ImGuiIO& io = ImGui::GetIO();
    if (state->font) glDeleteTextures(1, &state->font);
    if (state->vao) glDeleteVertexArrays(1, &state->vao);
    if (state->vertices) glDeleteBuffers(1, &state->vertices);
    if (state->indices) glDeleteBuffers(1, &state->indices);
    io.Fonts->SetTexID(nullptr);
    io.BackendRendererUserData = nullptr;
    io.BackendRendererName = nullptr;
    io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
    delete state;
}

void ImGuiGlRender(const ImDrawData& data) {
    State* state = Get();
    // Points times scale give pixels: 400 by 300 at scale 2 fills an 800 by 600 viewport. A zero
    // size draws nothing.
    const int width = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
    const int height = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
    if (!state || width <= 0 || height <= 0) return;
    SetUpState(*state, data, width, height);
    const ImVec2 origin = data.DisplayPos, scale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        Upload(GL_ARRAY_BUFFER, static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert), list.VtxBuffer.Data,
               state->vertexCapacity);
        Upload(GL_ELEMENT_ARRAY_BUFFER, static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx),
               list.IdxBuffer.Data, state->indexCapacity);
        // A value no real offset takes, so the first command sets the pointers.
        unsigned int pointedAt = ~0u;
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                // This callback is a marker value rather than a real function, so it must be
                // recognised before the call below.
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState) {
                    SetUpState(*state, data, width, height);
                    pointedAt = ~0u;
                } else {
                    cmd.UserCallback(&list, &cmd);
                }
                continue;
            }
            // ClipRect holds left, top, right and bottom in display units. At origin 0, scale 2
            // and height 600, top 50 and bottom 100 become 100 and 200, and the scissor starts at
            // 600 - 200 = 400.
            const float x0 = (cmd.ClipRect.x - origin.x) * scale.x, y0 = (cmd.ClipRect.y - origin.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - origin.x) * scale.x, y1 = (cmd.ClipRect.w - origin.y) * scale.y;
            if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
            if (cmd.VtxOffset != pointedAt) {
                PointAttributes(cmd.VtxOffset);
                pointedAt = cmd.VtxOffset;
            }
            // The scissor counts from the framebuffer's bottom left.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(height) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, TextureName(cmd.GetTexID()));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::size_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)));
        }
    }
    // A scissor left on would also limit a later glClear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace islet::window
