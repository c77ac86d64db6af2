#pragma once
// Gradient: colours at times 0..1, blended between neighbouring keys (or held
// until the next key in Fixed mode). An asset, shared by whoever names it.

#include <vector>

#include "engine/core/color.h"
#include "engine/data/asset.h"
#include "engine/data/registry.h"

namespace islet {

struct GradientKey {
    ISLET_RECORD(GradientKey)
    float time = 0;  // 0..1
    Color color = Color::White();
};

enum class GradientMode { Blend, Fixed };
ISLET_ENUM(GradientMode, {"Blend", 0}, {"Fixed", 1})

class Gradient : public Asset {
    ISLET_ASSET(Gradient)
public:
    std::vector<GradientKey> keys;  // any order
    GradientMode mode = GradientMode::Blend;

    // The colour at t (clamped to 0..1): the nearest key's before the first and after the last; white with no keys.
    Color Evaluate(float t) const;
};

}  // namespace islet
