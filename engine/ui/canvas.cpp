/*
 * Turns anchors, pivots and sizes into transforms. A layout pass places the canvas first, then
 * walks down its children, each rectangle reading its parent's span before setting its own local
 * position. Each UiRect remembers what it last wrote, which lets the next pass tell a moved
 * transform from a changed anchoredPosition.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace islet {
namespace {

struct ParentSpan {
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};
};

// A canvas on the parent wins over a UiRect there. With neither, or with no parent, the span is
// zero and the child's anchors all fall on the parent's origin.
ParentSpan SpanOfParent(const Component& c) {
    SceneObject* parent = c.object().parent();
    if (!parent) return {};
    if (const Canvas* canvas = parent->GetComponent<Canvas>()) return {canvas->size(), {0.5f, 0.5f}};
    if (const UiRect* rect = parent->GetComponent<UiRect>()) return {rect->rectSize(), rect->pivot};
    return {};
}

void LayoutChildren(Transform& parent) {
    for (Transform* child : parent.children()) {
        SceneObject& o = child->object();
        if (!o.activeInHierarchy()) continue;
        if (UiRect* rect = o.GetComponent<UiRect>(); rect && rect->enabled()) rect->Layout();
        LayoutChildren(*child);
    }
}

}  // namespace

ISLET_REGISTER(Canvas) {
    type.Field("referenceSize", &Canvas::referenceSize)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortOrder", &Canvas::sortOrder);
}

ISLET_REGISTER(UiRect) {
    type.Field("anchorMin", &UiRect::anchorMin)
        .Field("anchorMax", &UiRect::anchorMax)
        .Field("anchoredPosition", &UiRect::anchoredPosition)
        .Field("size", &UiRect::size)
        .Field("pivot", &UiRect::pivot);
}

float Canvas::scaleFactor() const {
    const Input& input = Input::Of(scene());
    if (referenceSize.x <= 0 || referenceSize.y <= 0 || input.screenWidth() <= 0 || input.screenHeight() <= 0) return 1;
    // Blending in log space keeps the factor between the two ratios for any aspect.
    float byWidth = std::log(static_cast<float>(input.screenWidth()) / referenceSize.x);
    float byHeight = std::log(static_cast<float>(input.screenHeight()) / referenceSize.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With reference 1080x1920 on a 2160x1920 screen, the logs are ln 2 and 0; a match of 0.5
    // gives exp(0.35), about 1.41, where a plain average of the ratios would give 1.5.
    return std::exp(byWidth + (byHeight - byWidth) * match);
}

Vec2 Canvas::size() const {
    const Input& input = Input::Of(scene());
    return Vec2(static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())) / scaleFactor();
}

void Canvas::Layout() {
    UiSystems::Ensure(scene());
    const Input& input = Input::Of(scene());
    float s = scaleFactor();
    Transform& t = transform();
    t.SetPosition({input.screenWidth() * 0.5f, input.screenHeight() * 0.5f, 0});
    t.SetRotation(Quat(1, 0, 0, 0));
    // Dividing by the parent's world scale cancels it out, so the canvas ends up at scale s; a
    // zero axis counts as 1 to avoid dividing by zero.
    Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3(1);
    t.localScale = {s / (parentScale.x != 0 ? parentScale.x : 1), s / (parentScale.y != 0 ? parentScale.y : 1), 1};
    LayoutChildren(t);
}

void Canvas::OnEnable() {
    UiSystems::Ensure(scene()).AddCanvas(*this);
    Layout();
}

std::vector<Canvas*> Canvas::All(Scene& scene) {
    std::vector<Canvas*> canvases = UiSystems::Ensure(scene).canvases();
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

Vec2 UiRect::rectSize() const {
    if (const Canvas* canvas = GetComponent<Canvas>()) return canvas->size();
    ParentSpan parent = SpanOfParent(*this);
    // Stretched from 0 to 1 across a parent 1080 wide, a size.x of -40 gives 1040; with equal
    // anchors the span is zero and size stands alone.
    return (anchorMax - anchorMin) * parent.size + size;
}

ScreenRect UiRect::screenRect() const {
    Vec3 at = transform().position();
    Vec3 scale = transform().lossyScale();
    Vec2 pixels = rectSize() * Vec2(std::abs(scale.x), std::abs(scale.y));
    Vec2 p = GetComponent<Canvas>() ? Vec2(0.5f, 0.5f) : pivot;
    return {at.x - p.x * pixels.x, at.y - p.y * pixels.y, pixels.x, pixels.y};
}

void UiRect::SetAnchoredPosition(const Vec2& position) {
    anchoredPosition = position;
    Layout();
}

void UiRect::Layout() {
    // A canvas's own rectangle is the screen; the canvas places it.
    if (GetComponent<Canvas>()) return;
    ParentSpan parent = SpanOfParent(*this);
    Vec2 parentMin = -parent.pivot * parent.size;
    // For a centred 1000x500 parent, parentMin is (-500, -250); anchors at (1, 1) land on (500,
    // 250), and an anchoredPosition of (-20, -10) then puts the element at (480, 240).
    Vec2 anchorPoint = parentMin + parent.size * (anchorMin + (anchorMax - anchorMin) * pivot);
    Vec3& local = transform().localPosition;
    // Someone moved the transform since the last pass: keep its offset from the anchors.
    if (placed_ && anchoredPosition == applied_) anchoredPosition = Vec2(local.x, local.y) - anchorPoint_;
    // An offset read back was measured from the old anchor point and is applied to the new one, so
    // an element 50 left of its anchor stays 50 left when the parent grows. An anchoredPosition
    // written since the last pass wins over a moved transform.
    local.x = anchorPoint.x + anchoredPosition.x;
    local.y = anchorPoint.y + anchoredPosition.y;
    placed_ = true;
    applied_ = anchoredPosition;
    anchorPoint_ = anchorPoint;
}

Vec2 ScreenPointToLocalPoint(const Transform& rect, const Vec2& screenPixels) {
    Vec3 local = rect.InverseTransformPoint(Vec3(screenPixels, 0));
    return {local.x, local.y};
}

void LayoutCanvases(Scene& scene) {
    // canvases() returns a list that its next call refills, so nothing reached from Layout may
    // call it.
    for (Canvas* canvas : UiSystems::Ensure(scene).canvases()) canvas->Layout();
}

}  // namespace islet
