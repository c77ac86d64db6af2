#pragma once
// OrientationLayout: another place for an element on a screen wider than it
// is tall. The element's UiRect keeps the portrait place it was given; while
// the screen is in landscape, the landscape fields stand in for it (a
// joystick that sits under the thumb at the bottom middle of a phone held
// upright moves to the bottom left corner when it is turned).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

namespace islet {

class OrientationLayout : public Component {
    ISLET_COMPONENT(OrientationLayout)
public:
    Vec2 landscapeAnchorMin{0.5f, 0.5f};
    Vec2 landscapeAnchorMax{0.5f, 0.5f};
    Vec2 landscapePivot{0.5f, 0.5f};
    Vec2 landscapePosition{0, 0};
    Vec2 landscapeSize{100, 100};

    // Whether the element stands in its landscape place now.
    bool inLandscape() const { return landscape_; }
    // Puts the element in the place for the screen's orientation now.
    void Apply();

    void OnEnable() override { Apply(); }
    void OnFrame() override { Apply(); }

private:
    struct Place {
        Vec2 anchorMin, anchorMax, pivot, position, size;
        bool operator==(const Place&) const = default;
    };
    bool landscape_ = false;
    Place applied_{};  // the landscape place last put in
    Vec2 portraitAnchorMin_{0, 0}, portraitAnchorMax_{0, 0}, portraitPivot_{0, 0}, portraitPosition_{0, 0},
        portraitSize_{0, 0};
};

}  // namespace islet
