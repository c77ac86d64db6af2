#pragma once
// Utils: rectangles on the screen for the immediate-mode drawing layer
// (engine/ui/screen_draw.h): a filled rectangle, a border, and the rectangle
// two screen positions span. Rectangles are (x, y, width, height) in pixels
// with y growing downward from the top left.

#include <memory>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/screen_draw.h"

namespace islet {
class Scene;
}

namespace game {

class Utils {
public:
    // A 1 x 1 opaque white texture, made on first use and the same ever after.
    static const islet::Texture2D& WhiteTexture();
    // Fills rect with colour, then sets the drawing colour back to white.
    static void DrawScreenRect(islet::Scene& scene, const islet::TopLeftRect& rect, const islet::Color& color);
    // Four filled bands of thickness pixels inside rect: top, left, right, bottom.
    static void DrawScreenRectBorder(islet::Scene& scene, const islet::TopLeftRect& rect, float thickness,
                                     const islet::Color& color);
    // The rectangle between two screen positions (pixels from the bottom left); z plays no part.
    static islet::TopLeftRect GetScreenRect(islet::Scene& scene, islet::Vec3 screenPosition1,
                                            islet::Vec3 screenPosition2);

private:
    static std::unique_ptr<islet::Texture2D> _whiteTexture;
};

}  // namespace game
