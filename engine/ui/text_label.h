#pragma once
// Text on the screen (TextLabel, under a canvas with a UiRect) and in the
// world (WorldText, drawn at its object's position facing the camera).

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

namespace islet {

// Which point of a text block sits at its position, and how its lines align.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
ISLET_ENUM(TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
           {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8})

class TextLabel : public Component {
    ISLET_COMPONENT(TextLabel)
public:
    std::string text;
    Color color = Color::Black();  // alpha 0 is invisible
    float fontSize = 36;           // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
};

class WorldText : public Component {
    ISLET_COMPONENT(WorldText)
public:
    std::string text;
    Color color = Color::White();
    int fontSize = 15;
    float characterSize = 0.1f;  // world units per font size step
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    int sortingOrder = 0;  // higher draws over lower
    Color backColor{0, 0, 0, 0};  // a badge behind the text, laid out with it (a price sign); clear draws none
};

// Creates an object carrying a WorldText with these settings, at localPosition under parent (or the root).
WorldText* CreateWorldText(Scene& scene, const std::string& text, Transform* parent, const Vec3& localPosition, int fontSize,
                           const Color& color, TextAnchor anchor, TextAnchor alignment, int sortingOrder);

}  // namespace islet
