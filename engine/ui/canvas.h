#pragma once
// The screen-space user interface. A Canvas spans the whole screen; the
// objects under it place themselves with a UiRect: anchors (fractions of the
// parent's rectangle), a position from the anchors, a size and a pivot.
//
// Units: a canvas works in reference pixels. Its scale factor turns them into
// screen pixels, matching the reference size's width, height or a blend of
// both to the screen. The canvas object sits at the screen's centre with that
// scale, so the world position of anything under it is its point in screen
// pixels from the bottom left: tweening a HUD element's world position toward
// another's moves it across the screen.
//
// The transform is the truth for where an element is: moving it (by code or a
// tween) moves the element, and the layout pass (step 1 and step 6 of every
// frame, and when a UiRect is enabled) reads anchoredPosition back from it. Writing
// anchoredPosition moves the element at the next pass; SetAnchoredPosition at once.
// A UiRect on the canvas's own object spans the screen whatever its fields say.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

namespace islet {

// A rectangle on the screen in pixels from the bottom left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(const Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class Canvas : public Component {
    ISLET_COMPONENT(Canvas)
public:
    Vec2 referenceSize{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 matches the width, 1 the height
    int sortOrder = 0;                 // canvases draw and take taps in increasing order

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The screen's size in canvas units.
    Vec2 size() const;
    // Places the canvas over the screen and every rectangle under it.
    void Layout();
    // Every active canvas of the scene, by sortOrder, then in the order they were enabled.
    static std::vector<Canvas*> All(Scene& scene);

private:
    void OnEnable() override;
};

class UiRect : public Component {
    ISLET_COMPONENT(UiRect)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // the pivot's offset from the anchors, canvas units
    Vec2 size{100, 100};          // canvas units; added to the anchors' span when they stretch
    Vec2 pivot{0.5f, 0.5f};       // the point of the rectangle that sits at the position, 0..1

    // Width and height in this element's units: the anchors' span of the parent plus size.
    Vec2 rectSize() const;
    // Where the element is on the screen now, in pixels.
    ScreenRect screenRect() const;
    bool Contains(const Vec2& screenPixels) const { return screenRect().Contains(screenPixels); }
    // Moves the element now.
    void SetAnchoredPosition(const Vec2& position);
    // Brings the transform and anchoredPosition in line with the parent's rectangle.
    void Layout();

private:
    void OnEnable() override { Layout(); }
    bool placed_ = false;
    Vec2 applied_{0, 0};    // anchoredPosition as last placed
    Vec2 anchorPoint_{0, 0};  // the anchors' point in the parent, as last placed
};

// A screen point in pixels as a point in the local space of a rectangle (or any UI object).
Vec2 ScreenPointToLocalPoint(const Transform& rect, const Vec2& screenPixels);
// Runs the layout of every canvas in the scene.
void LayoutCanvases(Scene& scene);

}  // namespace islet
