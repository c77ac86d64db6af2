/*
 * Gives bounds-checked access to a texture's working pixels and finds or adds the scene's
 * ScreenDraw system.
 */
#include "engine/ui/screen_draw.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace islet {

// pixels_ is sized from the members, already raised to zero, so a negative size gives an empty
// image; this relies on width_ and height_ being declared before it.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(static_cast<std::size_t>(width_) * height_, Color::White()) {}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

ScreenDraw& ScreenDraw::Of(Scene& scene) { return scene.GetOrAddSystem<ScreenDraw>(); }

}  // namespace islet
