/*
 * Turns the scene's interface objects into ImGui draw commands, back to front. Paint picks the
 * draw list and font, then sends world labels through PaintWorldTexts and each canvas through
 * PaintCanvas; both work out a pixel box with a top-left origin and leave the shapes to the free
 * functions before them. A canvas is walked twice, once to gather button tints and once to draw.
 * The member vectors carry no data from one call to the next and merely keep their memory for
 * reuse. An ImGui frame must be open.
 */
#include "apps/islet/window/hud_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "apps/islet/window/stable_order.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text_label.h"

namespace islet::window {
namespace {

constexpr float kPi = 3.14159265358979f;

// Matches the exact type by comparing the addresses of type objects, so a component of a class
// derived from T gives null. The static_cast is valid because the types are known to be equal by
// then.
template <class T>
T* As(Component& c) {
    return &c.Type() == &T::StaticType() ? static_cast<T*>(&c) : nullptr;
}

ImU32 ToImColor(const Color& c) {
    // Clamping first keeps a channel outside 0 to 1 from spilling into its neighbours when the
    // four are packed. An alpha of 0.35 becomes 89.25 and rounds to 89.
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// An engine screen rectangle (bottom-left origin) in ImGui's top-left coordinates.
struct Box {
    ImVec2 min, max;
};
// The vertical flip swaps the edges: the rectangle's top, y + height, becomes the box's min.y.
// With a screen height of 960, y 100 and height 50 give a box from 810 to 860.
Box ToBox(const ScreenRect& r, float screenHeight) {
    return {ImVec2(r.x, screenHeight - (r.y + r.height)), ImVec2(r.x + r.width, screenHeight - r.y)};
}

// Which fraction of the box a text anchor sits at, across (x) and down (y).
ImVec2 AnchorFractions(TextAnchor anchor) {
    // Relies on the enum running row by row from the top left, three to a row. Value 5 gives
    // column 2 and row 1, so (1, 0.5): the right edge, halfway down.
    int i = static_cast<int>(anchor);
    return ImVec2(static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f);
}

// Text aligned inside a box, line by line, so centred and right-aligned lines each align.
void DrawAlignedText(ImDrawList& draw, ImFont* font, float size, const Box& box, TextAnchor alignment, ImU32 color,
                     std::string_view text) {
    if (text.empty() || size <= 0.5f) return;
    const ImVec2 align = AnchorFractions(alignment);
    const float lineHeight = size;
    // Counts a trailing newline as starting one more, empty line, which the loop below also steps
    // through, so the block height and the lines drawn agree.
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    float blockHeight = lineHeight * static_cast<float>(lines);
    float y = box.min.y + (box.max.y - box.min.y - blockHeight) * align.y;
    std::size_t start = 0;
    // The test allows start to equal the size, which visits the empty line after a final newline.
    // The last line sets end to the size, so start becomes size + 1 and the loop stops.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const char* b = text.data() + start;
        const char* e = text.data() + end;
        float width = font->CalcTextSizeA(size, 1e9f, 0, b, e).x;
        float x = box.min.x + (box.max.x - box.min.x - width) * align.x;
        // Rounding puts each line on whole pixels, which keeps glyphs from being blurred across
        // two.
        draw.AddText(font, size, ImVec2(std::round(x), std::round(y)), color, b, e);
        y += lineHeight;
        start = end + 1;
    }
}

void DrawFilledImage(ImDrawList& draw, const Image& image, const Box& box, ImU32 color) {
    float fill = image.fill();
    if (fill <= 0) return;
    switch (image.fillMethod) {
        // Ignores the fraction: once fill is above zero the full rectangle is drawn.
        case FillMethod::Whole: draw.AddRectFilled(box.min, box.max, color); break;
        case FillMethod::Horizontal:
            draw.AddRectFilled(box.min, ImVec2(box.min.x + (box.max.x - box.min.x) * fill, box.max.y), color);
            break;
        case FillMethod::Vertical:
            // Grows upward from the bottom edge, since y runs down here: a box from 100 to 200
            // with fill 0.25 is painted from 175 to 200.
            draw.AddRectFilled(ImVec2(box.min.x, box.max.y - (box.max.y - box.min.y) * fill), box.max, color);
            break;
        case FillMethod::Radial: {
            // Clockwise from the top, clipped to the rectangle.
            ImVec2 c((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
            // Half the diagonal, so the fan reaches out to the corners; the clip rectangle cuts
            // off what lies beyond the sides.
            float r = std::hypot(box.max.x - box.min.x, box.max.y - box.min.y) * 0.5f;
            // Keeps the slices at about 7.5 degrees or less whatever the fill: 0.25 gives 12
            // slices, 0.1 gives 5, and a tiny fill still gets one.
            int segments = std::max(1, static_cast<int>(std::ceil(48 * fill)));
            draw.PushClipRect(box.min, box.max, true);
            float a0 = -kPi / 2;
            for (int s = 0; s < segments; ++s) {
                // Computed from s instead of by adding a step, so rounding errors do not build up
                // and the last slice ends at the fill's angle. Growing angles turn clockwise
                // because y points down.
                float a1 = -kPi / 2 + 2 * kPi * fill * static_cast<float>(s + 1) / static_cast<float>(segments);
                draw.AddTriangleFilled(c, ImVec2(c.x + r * std::cos(a0), c.y + r * std::sin(a0)),
                                       ImVec2(c.x + r * std::cos(a1), c.y + r * std::sin(a1)), color);
                a0 = a1;
            }
            draw.PopClipRect();
            break;
        }
    }
}

void DrawJoystick(ImDrawList& draw, const Joystick& stick, const Image* image, const Box& box, float unitPixels) {
    ImVec2 c((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
    float r = std::min(box.max.x - box.min.x, box.max.y - box.min.y) * 0.5f;
    Color base = image ? image->color : Color(1, 1, 1, 0.35f);
    draw.AddCircleFilled(c, r, ToImColor(base), 40);
    draw.AddCircle(c, r, IM_COL32(255, 255, 255, 140), 40, std::max(1.5f, r * 0.04f));
    Vec2 offset = stick.handleOffset() * unitPixels;
    // The offset has y pointing up, the draw list has it pointing down, hence the subtraction.
    ImVec2 h(c.x + offset.x, c.y - offset.y);
    draw.AddCircleFilled(h, r * 0.42f, IM_COL32(255, 255, 255, stick.dragging ? 235 : 200), 32);
}

}  // namespace

void HudPainter::Paint(const HudItems& items, const CameraView& camera, ImFont* font) {
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    if (!font) font = ImGui::GetFont();
    PaintWorldTexts(items, camera, draw, font);
    for (Canvas* canvas : items.canvases) PaintCanvas(*canvas, draw, font, static_cast<float>(camera.height));
}

void HudPainter::PaintWorldTexts(const HudItems& items, const CameraView& camera, ImDrawList& draw, ImFont* font) {
    // Sorts a copy, so the caller's list keeps its order.
    sortedTexts_.assign(items.worldTexts.begin(), items.worldTexts.end());
    StableOrder(sortedTexts_,
                     [](const WorldText* a, const WorldText* b) { return a->sortingOrder < b->sortingOrder; });
    const float screenHeight = static_cast<float>(camera.height);
    for (const WorldText* text : sortedTexts_) {
        if (text->text.empty() || text->color.a <= 0) continue;
        Vec3 at = text->transform().position();
        Vec3 screen = camera.WorldToScreen(at);
        if (screen.z < 0 || screen.z > 1) continue;
        // The label's height in the world, as pixels at its distance.
        float worldHeight = static_cast<float>(text->fontSize) * text->characterSize * text->transform().lossyScale().y;
        // The second row of the view matrix's rotation is the camera's up direction in world
        // space. Projecting a point raised along it measures the text size with perspective
        // included: screen heights of 500 and 524 give 24 pixels.
        Vec3 above = camera.WorldToScreen(at + Vec3(camera.view[0][1], camera.view[1][1], camera.view[2][1]) * worldHeight);
        float size = std::abs(above.y - screen.y);
        if (size < 2 || size > screenHeight) continue;
        ImVec2 anchor = AnchorFractions(text->anchor);
        ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, text->text.c_str());
        // The box is exactly as large as the text, so the anchor places the block, while alignment
        // shifts just the lines shorter than the widest one.
        ImVec2 topLeft(screen.x - extent.x * anchor.x, screenHeight - screen.y - extent.y * anchor.y);
        Box box{topLeft, ImVec2(topLeft.x + extent.x, topLeft.y + extent.y)};
        DrawAlignedText(draw, font, size, box, text->alignment, ToImColor(text->color), text->text);
    }
}

// Tints must be complete before drawing starts, because a button can come later in the hierarchy
// than the image it targets. Both walks use an explicit stack in place of recursion.
void HudPainter::PaintCanvas(Canvas& canvas, ImDrawList& draw, ImFont* font, float screenHeight) {
    // Buttons tint the image that shows them, which may sit on another object.
    tints_.clear();
    stack_.clear();
    stack_.push_back(&canvas.transform());
    while (!stack_.empty()) {
        Transform* t = stack_.back();
        stack_.pop_back();
        // Skipping here also skips the whole subtree, as the children have not been pushed yet.
        if (!t->object().activeInHierarchy()) continue;
        for (const auto& owned : t->object().components()) {
            if (auto* button = As<Button>(*owned); button && button->enabled()) {
                if (const Image* image = button->targetImage()) tints_.emplace_back(image, button->tint());
            }
        }
        // Pushed in reverse so the first child is popped first. In the drawing walk this order
        // puts later siblings over earlier ones.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack_.push_back(*it);
    }

    stack_.push_back(&canvas.transform());
    while (!stack_.empty()) {
        Transform* t = stack_.back();
        stack_.pop_back();
        SceneObject& o = t->object();
        if (!o.activeInHierarchy()) continue;
        const UiRect* rect = nullptr;
        const Image* image = nullptr;
        const TextLabel* label = nullptr;
        const Joystick* stick = nullptr;
        for (const auto& owned : o.components()) {
            Component& c = *owned;
            // Read before the enabled test, so a disabled UiRect still gives its object a place.
            // For every type here the last matching component wins.
            if (auto* r = As<UiRect>(c)) rect = r;
            if (!c.enabled()) continue;
            if (auto* i = As<Image>(c)) image = i;
            if (auto* l = As<TextLabel>(c)) label = l;
            if (auto* j = As<Joystick>(c)) stick = j;
        }
        if (rect) {
            Box box = ToBox(rect->screenRect(), screenHeight);
            float unitPixels = std::abs(t->lossyScale().y);
            // A joystick takes over its object's image: the image supplies the base colour, but
            // its fill and button tints are not applied.
            if (stick) {
                DrawJoystick(draw, *stick, image, box, unitPixels);
            } else if (image) {
                Color color = image->color;
                // Several buttons may target one image, and their tints multiply: two greys of 0.5
                // leave 0.25 of the colour.
                for (const auto& [target, tint] : tints_)
                    if (target == image) color = Multiply(color, tint);
                if (color.a > 0) DrawFilledImage(draw, *image, box, ToImColor(color));
            }
            // Drawn after the image so the text lies on top of it. A font size of 24 at a scale of
            // 1.5 is drawn at 36 pixels.
            if (label && label->color.a > 0)
                DrawAlignedText(draw, font, label->fontSize * unitPixels, box, label->alignment, ToImColor(label->color),
                                label->text);
        }
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack_.push_back(*it);
    }
}

}  // namespace islet::window
