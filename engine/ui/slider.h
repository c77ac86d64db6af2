#pragma once
// Slider: a value between minValue and maxValue, shown by its fill image
// (whose fill follows the normalized value). Every write is clamped to the range.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/registry.h"
#include "engine/ui/image.h"

namespace islet {

class Slider : public Component {
    ISLET_COMPONENT(Slider)
public:
    Ref<Image> fill;  // the image showing the filled part; optional
    bool wholeNumbers = false;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    // Sets the value, clamped to the range (and rounded when wholeNumbers).
    void SetValue(float value);
    // Sets the range; the value is clamped into it. A maximum below the minimum is raised to it.
    void SetMinValue(float min);
    void SetMaxValue(float max);
    // (value - min) / (max - min) in 0..1; 0 when the range is empty.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    // For the registry, which reads and writes the range and value by name.
    static float Slider::*MinField() { return &Slider::min_; }
    static float Slider::*MaxField() { return &Slider::max_; }
    static float Slider::*ValueField() { return &Slider::value_; }

private:
    void OnEnable() override;
    void Apply();

    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
};

}  // namespace islet
