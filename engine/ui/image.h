#pragma once
// Image: a coloured (optionally textured) rectangle under a canvas, filled
// from one side up to fillAmount.

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace islet {

enum class FillMethod { Whole, Horizontal, Vertical, Radial };
ISLET_ENUM(FillMethod, {"Whole", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial", 3})

class Image : public Component {
    ISLET_COMPONENT(Image)
public:
    Color color = Color::White();
    std::string sprite;  // texture name; empty draws a plain rectangle
    FillMethod fillMethod = FillMethod::Whole;
    float fillAmount = 1;  // 0..1: how much of the rectangle is drawn
    bool raycastTarget = true;  // takes taps, hiding what lies under it

    // Sets the fill, clamped to 0..1.
    void SetFillAmount(float amount);
    // The fill as drawn: fillAmount clamped to 0..1.
    float fill() const;
};

}  // namespace islet
