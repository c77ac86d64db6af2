#pragma once
// Immediate-mode drawing on the screen: code asks for textured rectangles
// during a frame and the window draws them over everything, in the order
// asked, at step 9. The list starts empty at each frame's input step.
//
// Rectangles here are (x, y, width, height) in screen pixels with y growing
// downward from the top left, as immediate-mode interface code measures them.

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/system.h"

namespace islet {

class Scene;

// A small image made by code: pixels row by row from the bottom.
class Texture2D {
public:
    Texture2D(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels outside the image are ignored on write and read as clear.
    void SetPixel(int x, int y, const Color& color);
    Color GetPixel(int x, int y) const;
    // Makes the pixels written so far the ones drawn; the window uploads again when the version changes.
    void Apply() { ++version_; applied_ = pixels_; }
    const std::vector<Color>& appliedPixels() const { return applied_; }
    std::uint64_t version() const { return version_; }

private:
    int width_, height_;
    std::vector<Color> pixels_, applied_;
    std::uint64_t version_ = 0;
};

struct TopLeftRect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    friend bool operator==(const TopLeftRect&, const TopLeftRect&) = default;
};

class ScreenDraw : public System {
public:
    struct Command {
        TopLeftRect rect;
        const Texture2D* texture;  // alive until the frame is drawn; nullptr draws plain colour
        Color color;
    };

    static ScreenDraw& Of(Scene& scene);
    int order() const override { return -95; }

    // Multiplies everything drawn after it; white draws textures as they are.
    Color color = Color::White();
    // Draws texture stretched over rect, tinted by color.
    void DrawTexture(const TopLeftRect& rect, const Texture2D* texture) { commands_.push_back({rect, texture, color}); }
    const std::vector<Command>& commands() const { return commands_; }

    void LatchInput(Scene&) override { commands_.clear(); }
    void SceneClearing(Scene&) override { commands_.clear(); }

private:
    std::vector<Command> commands_;
};

}  // namespace islet
