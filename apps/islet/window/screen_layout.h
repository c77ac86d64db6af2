#pragma once
// Where the heads-up display and the world's labels go on the screen, worked
// out before anything is drawn, so the painter and the tests read the same
// rectangles (engine pixels from the bottom left):
// - the pieces of the display a label must keep clear of: every shown
//   element with an image or text, and the joystick; backdrops that span
//   most of the screen do not count, the labels are drawn under them;
// - each world label's box at its size on screen (never smaller than can be
//   read, never larger than kMaxLabelShare of the screen's shorter side), its
//   badge included when it has one (a price sign), kept whole on the
//   screen, and whether it is shown: not when it would cover a piece of the
//   display, nor when it would overlap a label nearer the camera.

#include <functional>
#include <string_view>
#include <vector>

#include "apps/islet/window/camera_view.h"
#include "apps/islet/window/scene_painter.h"
#include "engine/ui/canvas.h"

namespace islet {
class SceneObject;
class Transform;
class WorldText;
}  // namespace islet

namespace islet::window {

// The width in pixels of one line of text at a size in pixels.
using MeasureText = std::function<float(float size, std::string_view line)>;

struct HudPiece {
    const SceneObject* object = nullptr;
    ScreenRect rect;
    bool joystick = false;
};

struct PlacedLabel {
    const WorldText* text = nullptr;
    ScreenRect rect;     // what the label covers, its badge included
    float padX = 0;      // the badge's margin around the text, across
    float padY = 0;      // and up
    float size = 0;      // text height in pixels
    float distance = 0;  // from the camera
    bool shown = false;
};

inline constexpr float kMinLabelPixels = 18;
// The largest label, as a share of the screen's shorter side.
inline constexpr float kMaxLabelShare = 0.085f;

struct ScreenLayout {
    std::vector<HudPiece> pieces;
    std::vector<PlacedLabel> labels;

    // Fills the layout (cleared first) for this frame's display and camera.
    void Build(const HudItems& items, const CameraView& camera, const MeasureText& measure);
    static bool Overlap(const ScreenRect& a, const ScreenRect& b);

private:
    void CollectPieces(Canvas& canvas, float screenArea);
    std::vector<Transform*> stack_;
    std::vector<std::size_t> order_;
};

}  // namespace islet::window
