#include "engine/ui/orientation_layout.h"

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace islet {

ISLET_REGISTER(OrientationLayout) {
    type.Field("landscapeAnchorMin", &OrientationLayout::landscapeAnchorMin)
        .Field("landscapeAnchorMax", &OrientationLayout::landscapeAnchorMax)
        .Field("landscapePivot", &OrientationLayout::landscapePivot)
        .Field("landscapePosition", &OrientationLayout::landscapePosition)
        .Field("landscapeSize", &OrientationLayout::landscapeSize);
}

void OrientationLayout::Apply() {
    UiRect* rect = GetComponent<UiRect>();
    if (!rect) return;
    const Input& input = Input::Of(scene());
    bool landscape = input.screenWidth() > input.screenHeight();
    if (!landscape) {
        if (!landscape_) return;  // upright: the element's own place is the portrait one
        landscape_ = false;
        rect->anchorMin = portraitAnchorMin_;
        rect->anchorMax = portraitAnchorMax_;
        rect->pivot = portraitPivot_;
        rect->size = portraitSize_;
        rect->SetAnchoredPosition(portraitPosition_);
        return;
    }
    // The portrait place is the one the element had as it turned.
    if (!landscape_) {
        portraitAnchorMin_ = rect->anchorMin;
        portraitAnchorMax_ = rect->anchorMax;
        portraitPivot_ = rect->pivot;
        portraitPosition_ = rect->anchoredPosition;
        portraitSize_ = rect->size;
        landscape_ = true;
    } else if (applied_ ==
               Place{landscapeAnchorMin, landscapeAnchorMax, landscapePivot, landscapePosition, landscapeSize}) {
        return;  // in place; moving it again would undo what a tween does to it
    }
    applied_ = {landscapeAnchorMin, landscapeAnchorMax, landscapePivot, landscapePosition, landscapeSize};
    rect->anchorMin = landscapeAnchorMin;
    rect->anchorMax = landscapeAnchorMax;
    rect->pivot = landscapePivot;
    rect->size = landscapeSize;
    rect->SetAnchoredPosition(landscapePosition);
}

}  // namespace islet
