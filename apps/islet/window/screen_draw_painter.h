#pragma once
// Draws the rectangles that game code asked of the scene's ScreenDraw this
// frame (engine/ui/screen_draw.h) over everything else, in the order asked:
// textures stretched over their rectangles and tinted, or plain colour.
// Each texture goes to the GPU once per version; one not drawn in a frame
// lets go of its GPU copy.

#include <cstdint>
#include <unordered_map>

#include "apps/islet/window/gl_api.h"

struct ImDrawList;

namespace islet {
class Scene;
class Texture2D;
}  // namespace islet

namespace islet::window {

struct CameraView;

class ScreenDrawPainter {
public:
    ScreenDrawPainter() = default;
    ~ScreenDrawPainter();
    ScreenDrawPainter(const ScreenDrawPainter&) = delete;
    ScreenDrawPainter& operator=(const ScreenDrawPainter&) = delete;

    // Inside the current ImGui frame; the rectangles' pixels are the input state's, scaled to the view.
    void Paint(Scene& scene, const CameraView& camera, ImDrawList& draw);

private:
    struct Uploaded {
        GLuint id = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        bool used = false;
    };
    GLuint Upload(const Texture2D& texture);

    std::unordered_map<const Texture2D*, Uploaded> textures_;
};

}  // namespace islet::window
