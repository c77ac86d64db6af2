/*
 * Keeps the slider's range, value and fill image in step. The setters and OnEnable all end in
 * Apply, which repairs the range, fits the value to it and then updates the image.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace islet {

ISLET_REGISTER(Slider) {
    type.Field("minValue", Slider::MinField())
        .Field("maxValue", Slider::MaxField())
        .Field("value", Slider::ValueField())
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("fill", &Slider::fill)
        .Op("SetValue", &Slider::SetValue);
}

void Slider::OnEnable() { Apply(); }

void Slider::SetValue(float value) {
    value_ = value;
    Apply();
}

void Slider::SetMinValue(float min) {
    min_ = min;
    Apply();
}

void Slider::SetMaxValue(float max) {
    max_ = max;
    Apply();
}

float Slider::normalizedValue() const {
    if (max_ - min_ <= 0) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

// Content may give any range and value: the same rules hold for them as for code.
void Slider::Apply() {
    // This comes before the clamp because std::clamp needs a low bound no higher than its high
    // one. Setting the minimum to 5 with a maximum of 1 makes both 5.
    if (max_ < min_) max_ = min_;
    // std::clamp would let NaN through, since its comparisons with NaN are false.
    if (std::isnan(value_)) value_ = min_;
    value_ = std::clamp(value_, min_, max_);
    if (wholeNumbers) value_ = std::round(value_);
    if (Image* image = fill.get()) image->SetFillAmount(normalizedValue());
}

}  // namespace islet
