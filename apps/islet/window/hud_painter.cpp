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

// A dark rim under light text and a light one under dark text, so a label reads over sky, sea, grass and night.
ImU32 OutlineColor(ImU32 color) {
    int r = static_cast<int>(color & 0xFF), g = static_cast<int>((color >> 8) & 0xFF),
        b = static_cast<int>((color >> 16) & 0xFF);
    int a = static_cast<int>((color >> 24) & 0xFF);
    bool light = r * 3 + g * 6 + b > 1200;
    int rim = light ? 20 : 245;
    return IM_COL32(rim, rim, rim + (light ? 15 : 0), a * 3 / 4);
}

// Text aligned inside a box, line by line, so centred and right-aligned lines each align, drawn over its outline.
// A line wider than the box makes the whole text smaller until it fits, rather than run into its neighbour (a
// market row's title names the level reached).
void DrawAlignedText(ImDrawList& draw, ImFont* font, float size, const Box& box, TextAnchor alignment, ImU32 color,
                     std::string_view text) {
    if (text.empty() || size <= 0.5f) return;
    // Each line measured once: widths grow with the size, so a text made smaller keeps its lines' proportions.
    constexpr int kMeasuredLines = 8;
    float widths[kMeasuredLines] = {};
    int lines = 0;
    float widest = 0;
    for (std::size_t from = 0; from <= text.size(); ++lines) {
        std::size_t to = std::min(text.find('\n', from), text.size());
        float w = font->CalcTextSizeA(size, 1e9f, 0, text.data() + from, text.data() + to).x;
        if (lines < kMeasuredLines) widths[lines] = w;
        widest = std::max(widest, w);
        from = to + 1;
    }
    const float boxWidth = box.max.x - box.min.x;
    const float fit = boxWidth > 0 && widest > boxWidth + 0.5f ? boxWidth / widest : 1.0f;
    size *= fit;
    const ImU32 rim = OutlineColor(color);
    const float o = std::max(1.0f, std::round(size * 0.045f));
    // Four diagonal copies read as a rim at these sizes and cost half of eight.
    static constexpr float kRim[4][2] = {{-0.8f, -0.8f}, {0.8f, -0.8f}, {-0.8f, 0.8f}, {0.8f, 0.8f}};
    const ImVec2 align = AnchorFractions(alignment);
    const float lineHeight = size;
    float blockHeight = lineHeight * static_cast<float>(lines);
    float y = box.min.y + (box.max.y - box.min.y - blockHeight) * align.y;
    std::size_t start = 0;
    for (int line = 0; start <= text.size(); ++line) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        const char* b = text.data() + start;
        const char* e = text.data() + end;
        float width = line < kMeasuredLines ? widths[line] * fit : font->CalcTextSizeA(size, 1e9f, 0, b, e).x;
        float x = box.min.x + (boxWidth - width) * align.x;
        ImVec2 at(std::round(x), std::round(y));
        for (const auto& d : kRim) draw.AddText(font, size, ImVec2(at.x + d[0] * o, at.y + d[1] * o), rim, b, e);
        draw.AddText(font, size, at, color, b, e);
        y += lineHeight;
        start = end + 1;
    }
}

ImU32 Scaled(ImU32 color, float light, float alpha = 1) {
    auto channel = [&](int shift) {
        return static_cast<ImU32>(std::clamp(static_cast<float>((color >> shift) & 0xFF) * light, 0.0f, 255.0f));
    };
    auto a = static_cast<ImU32>(static_cast<float>((color >> 24) & 0xFF) * alpha);
    return channel(0) | (channel(8) << 8) | (channel(16) << 16) | (a << 24);
}

// Panels and buttons have round corners; a backdrop over the whole screen keeps its square ones.
float Rounding(const Box& box) {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    float w = box.max.x - box.min.x, h = box.max.y - box.min.y;
    if (w >= screen.x * 0.98f && h >= screen.y * 0.98f) return 0;
    return std::min(16.0f, std::min(w, h) * 0.12f);
}

// A gold coin: rim, face, inner ring and a shine.
void DrawCoin(ImDrawList& draw, ImVec2 c, float r, ImU32 color) {
    draw.AddCircleFilled(c, r, Scaled(color, 0.7f), 32);
    draw.AddCircleFilled(c, r * 0.84f, color, 32);
    draw.AddCircle(c, r * 0.6f, Scaled(color, 0.78f), 28, std::max(1.0f, r * 0.1f));
    draw.AddCircleFilled(ImVec2(c.x - r * 0.3f, c.y - r * 0.32f), r * 0.16f, IM_COL32(255, 255, 255, 150), 12);
}

// A slime: a dome with a flat foot, two eyes and a shine.
void DrawSlime(ImDrawList& draw, ImVec2 c, float r, ImU32 color) {
    float foot = c.y + r * 0.7f;
    draw.PathArcTo(ImVec2(c.x, foot - r * 0.05f), r, kPi, 2 * kPi, 24);
    draw.PathLineTo(ImVec2(c.x + r, foot));
    draw.PathLineTo(ImVec2(c.x - r, foot));
    draw.PathFillConvex(color);
    draw.AddRectFilled(ImVec2(c.x - r, foot - r * 0.06f), ImVec2(c.x + r, foot), Scaled(color, 0.75f), r * 0.05f);
    for (float side : {-1.0f, 1.0f}) {
        ImVec2 eye(c.x + side * r * 0.35f, foot - r * 0.5f);
        draw.AddCircleFilled(eye, r * 0.2f, IM_COL32(255, 255, 255, 255), 16);
        draw.AddCircleFilled(ImVec2(eye.x + side * r * 0.04f, eye.y + r * 0.03f), r * 0.11f, IM_COL32(25, 25, 40, 255),
                             12);
    }
    draw.AddCircleFilled(ImVec2(c.x - r * 0.45f, foot - r * 0.8f), r * 0.12f, IM_COL32(255, 255, 255, 120), 10);
}

void DrawSun(ImDrawList& draw, ImVec2 c, float r) {
    const ImU32 ray = IM_COL32(255, 214, 90, 255);
    for (int i = 0; i < 8; ++i) {
        float a = kPi * 2 * static_cast<float>(i) / 8;
        draw.AddLine(ImVec2(c.x + std::cos(a) * r * 0.7f, c.y + std::sin(a) * r * 0.7f),
                     ImVec2(c.x + std::cos(a) * r, c.y + std::sin(a) * r), ray, std::max(1.5f, r * 0.14f));
    }
    draw.AddCircleFilled(c, r * 0.55f, IM_COL32(255, 236, 120, 255), 24);
}

// A crescent: a pale disc with a disc of the background cut from one side.
void DrawMoon(ImDrawList& draw, ImVec2 c, float r, ImU32 background) {
    draw.AddCircleFilled(c, r * 0.62f, IM_COL32(235, 238, 255, 255), 24);
    draw.AddCircleFilled(ImVec2(c.x + r * 0.3f, c.y - r * 0.18f), r * 0.54f, background, 24);
    draw.AddCircleFilled(ImVec2(c.x - r * 0.75f, c.y + r * 0.55f), r * 0.06f, IM_COL32(255, 255, 255, 200), 8);
    draw.AddCircleFilled(ImVec2(c.x + r * 0.7f, c.y + r * 0.65f), r * 0.05f, IM_COL32(255, 255, 255, 170), 8);
}

// A world label's badge (a price sign): a round-ended plate on a soft shadow, with a darker rim.
void DrawBadge(ImDrawList& draw, const Box& box, ImU32 color) {
    const float h = box.max.y - box.min.y;
    const float round = h * 0.5f;
    const float rim = std::max(1.5f, h * 0.06f);
    const int alpha = static_cast<int>((color >> 24) & 0xFF);
    draw.AddRectFilled(ImVec2(box.min.x + 1, box.min.y + rim + 1), ImVec2(box.max.x + 1, box.max.y + rim + 1),
                       IM_COL32(0, 0, 0, alpha / 4), round);
    draw.AddRectFilled(box.min, box.max, Scaled(color, 0.72f), round);
    draw.AddRectFilled(ImVec2(box.min.x + rim, box.min.y + rim), ImVec2(box.max.x - rim, box.max.y - rim), color,
                       round - rim);
}

// Three bars: the menu.
void DrawMenuBars(ImDrawList& draw, const Box& box, ImU32 color) {
    float w = box.max.x - box.min.x, h = box.max.y - box.min.y;
    float bar = h * 0.1f;
    for (int i = 0; i < 3; ++i) {
        float y = box.min.y + h * (0.3f + 0.2f * static_cast<float>(i));
        draw.AddRectFilled(ImVec2(box.min.x + w * 0.24f, y - bar / 2), ImVec2(box.max.x - w * 0.24f, y + bar / 2),
                           color, bar / 2);
    }
}

// The day/night dial: a disc, day on one half and night on the other, turned by the object's rotation (degrees
// about the axis facing the viewer, counter-clockwise), clipped to the window it turns behind.
void DrawDial(ImDrawList& draw, const Box& box, float degrees, ImU32 dayColor) {
    ImVec2 c((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
    float r = std::min(box.max.x - box.min.x, box.max.y - box.min.y) * 0.5f;
    float t = degrees * kPi / 180;
    ImVec2 up(-std::sin(t), -std::cos(t));  // the day half's direction on a screen whose y grows downward
    float a = std::atan2(up.y, up.x);
    const ImU32 night = IM_COL32(30, 38, 90, 255);
    draw.AddCircleFilled(c, r, night, 48);
    draw.PathArcTo(c, r, a - kPi / 2, a + kPi / 2, 32);
    draw.PathFillConvex(dayColor);
    DrawSun(draw, ImVec2(c.x + up.x * r * 0.55f, c.y + up.y * r * 0.55f), r * 0.3f);
    DrawMoon(draw, ImVec2(c.x - up.x * r * 0.55f, c.y - up.y * r * 0.55f), r * 0.3f, night);
}

void DrawFilledImage(ImDrawList& draw, const Image& image, const Box& box, ImU32 color) {
    float fill = image.fill();
    if (fill <= 0) return;
    const ImVec2 c((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
    const float r = std::min(box.max.x - box.min.x, box.max.y - box.min.y) * 0.5f;
    if (image.sprite == "coin") return DrawCoin(draw, c, r, color);
    if (image.sprite == "slime") return DrawSlime(draw, c, r, color);
    if (image.sprite == "circle") return draw.AddCircleFilled(c, r, color, 40);
    if (image.sprite == "menu") {
        draw.AddRectFilled(box.min, box.max, Scaled(color, 0.25f, 0.45f), Rounding(box));
        return DrawMenuBars(draw, box, color);
    }
    switch (image.fillMethod) {
        case FillMethod::Whole:
            draw.AddRectFilled(box.min, box.max, color, Rounding(box));
            break;
        case FillMethod::Horizontal:
            draw.AddRectFilled(box.min, ImVec2(box.min.x + (box.max.x - box.min.x) * fill, box.max.y), color);
            break;
        case FillMethod::Vertical:
            draw.AddRectFilled(ImVec2(box.min.x, box.max.y - (box.max.y - box.min.y) * fill), box.max, color);
            break;
        case FillMethod::Radial: {
            // Clockwise from the top, clipped to the rectangle.
            ImVec2 c((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
            float r = std::hypot(box.max.x - box.min.x, box.max.y - box.min.y) * 0.5f;
            int segments = std::max(1, static_cast<int>(std::ceil(48 * fill)));
            draw.PushClipRect(box.min, box.max, true);
            float a0 = -kPi / 2;
            for (int s = 0; s < segments; ++s) {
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
    font_ = font;
    if (!measure_)
        measure_ = [this](float size, std::string_view line) {
            return font_->CalcTextSizeA(size, 1e9f, 0, line.data(), line.data() + line.size()).x;
        };
    layout_.Build(items, camera, measure_);
    PaintWorldTexts(camera, draw, font);
    for (Canvas* canvas : items.canvases) PaintCanvas(*canvas, draw, font, static_cast<float>(camera.height));
}

// The labels the layout shows, none over the display or over another.
void HudPainter::PaintWorldTexts(const CameraView& camera, ImDrawList& draw, ImFont* font) {
    const float screenHeight = static_cast<float>(camera.height);
    for (const PlacedLabel& label : layout_.labels) {
        if (!label.shown) continue;
        Box box = ToBox(label.rect, screenHeight);
        if (label.text->backColor.a > 0) {
            DrawBadge(draw, box, ToImColor(label.text->backColor));
            box = {ImVec2(box.min.x + label.padX, box.min.y + label.padY),
                   ImVec2(box.max.x - label.padX, box.max.y - label.padY)};
        }
        DrawAlignedText(draw, font, label.size, box, label.text->alignment, ToImColor(label.text->color),
                        label.text->text);
    }
}

void HudPainter::PaintCanvas(Canvas& canvas, ImDrawList& draw, ImFont* font, float screenHeight) {
    // Buttons tint the image that shows them, which may sit on another object.
    tints_.clear();
    stack_.clear();
    stack_.push_back(&canvas.transform());
    while (!stack_.empty()) {
        Transform* t = stack_.back();
        stack_.pop_back();
        if (!t->object().activeInHierarchy()) continue;
        for (const auto& owned : t->object().components()) {
            if (auto* button = As<Button>(*owned); button && button->enabled()) {
                if (const Image* image = button->targetImage()) tints_.emplace_back(image, button->tint());
            }
        }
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
            if (auto* r = As<UiRect>(c)) rect = r;
            if (!c.enabled()) continue;
            if (auto* i = As<Image>(c)) image = i;
            if (auto* l = As<TextLabel>(c)) label = l;
            if (auto* j = As<Joystick>(c)) stick = j;
        }
        if (rect) {
            Box box = ToBox(rect->screenRect(), screenHeight);
            float unitPixels = std::abs(t->lossyScale().y);
            if (stick) {
                DrawJoystick(draw, *stick, image, box, unitPixels);
            } else if (image && image->sprite == "dial") {
                // Behind its parent's window, turned as the clock turns it.
                const UiRect* window = o.parent() ? o.parent()->GetComponent<UiRect>() : nullptr;
                Box clip = window ? ToBox(window->screenRect(), screenHeight) : box;
                draw.PushClipRect(clip.min, clip.max, true);
                DrawDial(draw, box, QuatToEuler(t->rotation()).z, ToImColor(image->color));
                draw.PopClipRect();
            } else if (image) {
                Color color = image->color;
                bool isButton = false;
                for (const auto& [target, tint] : tints_)
                    if (target == image) {
                        color = Multiply(color, tint);
                        isButton = true;
                    }
                // A button stands off the screen on a soft shadow and a darker lower lip.
                if (isButton && color.a > 0 && image->sprite.empty()) {
                    float lip = std::max(2.0f, (box.max.y - box.min.y) * 0.05f);
                    draw.AddRectFilled(ImVec2(box.min.x + 1, box.min.y + lip + 1),
                                       ImVec2(box.max.x + 1, box.max.y + lip + 1),
                                       IM_COL32(0, 0, 0, static_cast<int>(70 * color.a)), Rounding(box));
                    draw.AddRectFilled(ImVec2(box.min.x, box.min.y + lip), ImVec2(box.max.x, box.max.y + lip),
                                       Scaled(ToImColor(color), 0.7f), Rounding(box));
                }
                if (color.a > 0) DrawFilledImage(draw, *image, box, ToImColor(color));
            }
            if (label && label->color.a > 0)
                DrawAlignedText(draw, font, label->fontSize * unitPixels, box, label->alignment, ToImColor(label->color),
                                label->text);
        }
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack_.push_back(*it);
    }
}

}  // namespace islet::window
