#include "apps/islet/window/screen_layout.h"

#include <algorithm>
#include <cmath>

#include "apps/islet/window/stable_order.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text_label.h"

namespace islet::window {
namespace {

// A piece bigger than this share of the screen is a backdrop (a dimmed pause, a sliding panel's shade).
constexpr float kBackdropShare = 0.45f;
// Labels keep this many pixels from the display and from each other.
constexpr float kLabelMargin = 4;
// A badge's margin around its text, in text heights.
constexpr float kBadgePadX = 0.45f;
constexpr float kBadgePadY = 0.18f;

template <class T>
T* As(Component& c) {
    return &c.Type() == &T::StaticType() ? static_cast<T*>(&c) : nullptr;
}

ScreenRect Grown(const ScreenRect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// Which fraction of the box a text anchor sits at, across and up from the bottom.
Vec2 AnchorFractions(TextAnchor anchor) {
    int i = static_cast<int>(anchor);
    return {static_cast<float>(i % 3) * 0.5f, 1 - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace

bool ScreenLayout::Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void ScreenLayout::CollectPieces(Canvas& canvas, float screenArea) {
    stack_.clear();
    stack_.push_back(&canvas.transform());
    while (!stack_.empty()) {
        Transform* t = stack_.back();
        stack_.pop_back();
        SceneObject& o = t->object();
        if (!o.activeInHierarchy()) continue;
        const UiRect* rect = nullptr;
        bool visible = false, joystick = false;
        for (const auto& owned : o.components()) {
            Component& c = *owned;
            if (auto* r = As<UiRect>(c)) rect = r;
            if (!c.enabled()) continue;
            if (auto* image = As<Image>(c); image && image->color.a > 0.01f) visible = true;
            if (auto* label = As<TextLabel>(c); label && label->color.a > 0.01f && !label->text.empty()) visible = true;
            if (As<Joystick>(c)) visible = joystick = true;
        }
        if (rect && visible && t != &canvas.transform()) {
            ScreenRect r = rect->screenRect();
            if (r.width * r.height < kBackdropShare * screenArea) pieces.push_back({&o, r, joystick});
        }
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack_.push_back(*it);
    }
}

void ScreenLayout::Build(const HudItems& items, const CameraView& camera, const MeasureText& measure) {
    pieces.clear();
    labels.clear();
    const float width = static_cast<float>(camera.width), height = static_cast<float>(camera.height);
    for (Canvas* canvas : items.canvases) CollectPieces(*canvas, width * height);

    // Of the shorter side: on a phone held upright a share of the height made a sign a quarter of the width.
    const float maxSize = std::min(width, height) * kMaxLabelShare;
    for (WorldText* text : items.worldTexts) {
        if (text->text.empty() || text->color.a <= 0) continue;
        Vec3 at = text->transform().position();
        Vec3 screen = camera.WorldToScreen(at);
        if (screen.z < 0 || screen.z > 1) continue;
        // The label's height in the world, as pixels at its distance.
        float worldHeight = static_cast<float>(text->fontSize) * text->characterSize * text->transform().lossyScale().y;
        Vec3 above =
            camera.WorldToScreen(at + Vec3(camera.view[0][1], camera.view[1][1], camera.view[2][1]) * worldHeight);
        float size = std::clamp(std::abs(above.y - screen.y), kMinLabelPixels, maxSize);
        int lines = 1 + static_cast<int>(std::count(text->text.begin(), text->text.end(), '\n'));
        float w = 0;
        std::string_view all = text->text;
        for (std::size_t start = 0; start <= all.size();) {
            std::size_t end = std::min(all.find('\n', start), all.size());
            w = std::max(w, measure(size, all.substr(start, end - start)));
            start = end + 1;
        }
        float h = size * static_cast<float>(lines);
        Vec2 anchor = AnchorFractions(text->anchor);
        PlacedLabel placed;
        placed.text = text;
        placed.size = size;
        if (text->backColor.a > 0) {
            placed.padX = size * kBadgePadX;
            placed.padY = size * kBadgePadY;
            w += 2 * placed.padX;
            h += 2 * placed.padY;
        }
        // A label whose point is on the screen is kept whole on it: a sign on a tile at the edge of the
        // view slides inward rather than lose its first digits.
        if (screen.x < 0 || screen.x > width || screen.y < 0 || screen.y > height) continue;
        float x = std::clamp(screen.x - w * anchor.x, kLabelMargin, std::max(kLabelMargin, width - w - kLabelMargin));
        float y = std::clamp(screen.y - h * anchor.y, kLabelMargin, std::max(kLabelMargin, height - h - kLabelMargin));
        placed.rect = {x, y, w, h};
        placed.distance = glm::length(at - camera.position);
        labels.push_back(placed);
    }

    // The nearest label (then the higher sorting order) keeps its place; one that would cover the display
    // or a label already shown is left out this frame.
    order_.clear();
    for (std::size_t i = 0; i < labels.size(); ++i) order_.push_back(i);
    StableOrder(order_, [&](std::size_t a, std::size_t b) {
        if (labels[a].text->sortingOrder != labels[b].text->sortingOrder)
            return labels[a].text->sortingOrder > labels[b].text->sortingOrder;
        return labels[a].distance < labels[b].distance;
    });
    for (std::size_t n = 0; n < order_.size(); ++n) {
        PlacedLabel& label = labels[order_[n]];
        ScreenRect padded = Grown(label.rect, kLabelMargin);
        bool clear = true;
        for (const HudPiece& piece : pieces)
            if (Overlap(padded, piece.rect)) clear = false;
        for (std::size_t k = 0; clear && k < n; ++k) {
            const PlacedLabel& other = labels[order_[k]];
            if (other.shown && Overlap(padded, other.rect)) clear = false;
        }
        label.shown = clear;
    }
}

}  // namespace islet::window
