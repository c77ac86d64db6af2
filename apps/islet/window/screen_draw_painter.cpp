/*
 * Turns the scene's rectangle commands into ImGui draw calls and keeps a cache of GL textures for
 * them. Each Paint clears the used marks, lets Upload set them again for the textures it meets,
 * then deletes the entries left unmarked. ImGui only records texture ids here, so those used this
 * frame must outlive the call.
 */
#include "apps/islet/window/screen_draw_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "apps/islet/window/camera_view.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/screen_draw.h"

namespace islet::window {
namespace {

// Clamps and rounds each channel to the nearest byte: 0.5 becomes 128 and anything above 1 becomes
// 255.
ImU32 ToImColor(const Color& c) {
    auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

}  // namespace

ScreenDrawPainter::~ScreenDrawPainter() {
    for (auto& [texture, uploaded] : textures_)
        if (uploaded.id) glDeleteTextures(1, &uploaded.id);
}

// Returns the GL name for the texture, uploading only when its version or size differs from the
// cached copy, or 0 when its pixels do not match its size.
GLuint ScreenDrawPainter::Upload(const Texture2D& texture) {
    Uploaded& entry = textures_[&texture];
    // Marked before any early return, so the sweep in Paint keeps the entry.
    entry.used = true;
    if (entry.id && entry.version == texture.version() && entry.width == texture.width() &&
        entry.height == texture.height())
        return entry.id;
    const std::vector<Color>& pixels = texture.appliedPixels();
    if (texture.width() <= 0 || texture.height() <= 0 ||
        pixels.size() != static_cast<std::size_t>(texture.width()) * texture.height())
        return 0;  // never applied: nothing to show yet
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels.size() * 4);
    for (const Color& c : pixels)
        for (float v : {c.r, c.g, c.b, c.a})
            bytes.push_back(static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f));
    // A changed texture keeps its GL name; glTexImage2D replaces the storage, whatever its new
    // size.
    if (!entry.id) glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are tightly packed, and an alignment of 8 left by other code would misread odd widths.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bytes.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Recorded only after an upload, so a texture turned away above is tried again at the next
    // request.
    entry.version = texture.version();
    entry.width = texture.width();
    entry.height = texture.height();
    return entry.id;
}

void ScreenDrawPainter::Paint(Scene& scene, const CameraView& camera, ImDrawList& draw) {
    for (auto& [texture, uploaded] : textures_) uploaded.used = false;
    if (const ScreenDraw* screen = scene.GetSystem<ScreenDraw>()) {
        const Input* input = scene.GetSystem<Input>();
        // With an input width of 800 and a view of 1600, x = 100 lands at 200. Without a usable
        // input size the scale is 1.
        float sx = input && input->screenWidth() > 0 ? static_cast<float>(camera.width) / input->screenWidth() : 1.0f;
        float sy =
            input && input->screenHeight() > 0 ? static_cast<float>(camera.height) / input->screenHeight() : 1.0f;
        for (const ScreenDraw::Command& command : screen->commands()) {
            ImVec2 min(command.rect.x * sx, command.rect.y * sy);
            ImVec2 max(command.rect.xMax() * sx, command.rect.yMax() * sy);
            // A texture that yields no id draws nothing; the plain fill is only for commands
            // without a texture.
            GLuint id = command.texture ? Upload(*command.texture) : 0;
            // Texture rows run from the bottom; the screen's from the top.
            if (id)
                draw.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id)), min, max, ImVec2(0, 1),
                              ImVec2(1, 0), ToImColor(command.color));
            else if (!command.texture)
                draw.AddRectFilled(min, max, ToImColor(command.color));
        }
    }
    // Runs even without a ScreenDraw, which then releases every texture. The keys are never
    // dereferenced here.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.used) {
            ++it;
            continue;
        }
        if (it->second.id) glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
    }
}

}  // namespace islet::window
