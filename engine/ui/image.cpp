/*
 * Registers the image's fields and keeps its fill within 0 to 1.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace islet {

ISLET_REGISTER(Image) {
    type.Field("color", &Image::color)
        .Field("sprite", &Image::sprite)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("raycastTarget", &Image::raycastTarget)
        .Op("SetFillAmount", &Image::SetFillAmount);
}

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

// Content and code can write fillAmount directly, past SetFillAmount, so it is clamped again on
// reading.
float Image::fill() const { return std::clamp(fillAmount, 0.0f, 1.0f); }

}  // namespace islet
