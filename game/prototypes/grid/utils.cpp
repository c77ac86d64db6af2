/*
 * Draws flat rectangles by stretching one shared white pixel over them in the current drawing
 * colour, and turns two pointer positions into such a rectangle. The border is made of four
 * separate fills, so each one sets the scene's drawing colour and resets it to white.
 */
#include "game/prototypes/grid/utils.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/input/input.h"

namespace game {

std::unique_ptr<islet::Texture2D> Utils::_whiteTexture;

const islet::Texture2D& Utils::WhiteTexture() {
    if (!_whiteTexture) {
        _whiteTexture = std::make_unique<islet::Texture2D>(1, 1);
        _whiteTexture->SetPixel(0, 0, islet::Color::White());
        _whiteTexture->Apply();
    }
    return *_whiteTexture;
}

void Utils::DrawScreenRect(islet::Scene& scene, const islet::TopLeftRect& rect, const islet::Color& color) {
    islet::ScreenDraw& draw = islet::ScreenDraw::Of(scene);
    draw.color = color;
    draw.DrawTexture(rect, &WhiteTexture());
    draw.color = islet::Color::White();
}

void Utils::DrawScreenRectBorder(islet::Scene& scene, const islet::TopLeftRect& rect, float thickness,
                                 const islet::Color& color) {
    // The top and bottom bands take the full width and the side bands the full height, so the four
    // corner squares are covered twice.
    DrawScreenRect(scene, {rect.x, rect.y, rect.width, thickness}, color);
    DrawScreenRect(scene, {rect.x, rect.y, thickness, rect.height}, color);
    DrawScreenRect(scene, {rect.xMax() - thickness, rect.y, thickness, rect.height}, color);
    DrawScreenRect(scene, {rect.x, rect.yMax() - thickness, rect.width, thickness}, color);
}

islet::TopLeftRect Utils::GetScreenRect(islet::Scene& scene, islet::Vec3 screenPosition1, islet::Vec3 screenPosition2) {
    auto screenHeight = static_cast<float>(islet::Input::Of(scene).screenHeight());
    // The flip comes before the minimum and maximum, which then make the order of the corners
    // irrelevant and keep width and height from going negative. On a screen 600 high, (300, 500)
    // and (100, 200) become (300, 100) and (100, 400), giving left 100, top 100, width 200, height
    // 300.
    screenPosition1.y = screenHeight - screenPosition1.y;
    screenPosition2.y = screenHeight - screenPosition2.y;
    float left = std::min(screenPosition1.x, screenPosition2.x);
    float top = std::min(screenPosition1.y, screenPosition2.y);
    float right = std::max(screenPosition1.x, screenPosition2.x);
    float bottom = std::max(screenPosition1.y, screenPosition2.y);
    return {left, top, right - left, bottom - top};
}

}  // namespace game
