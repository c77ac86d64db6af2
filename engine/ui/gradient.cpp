/*
 * Registers gradients and finds a colour in one pass over the keys, keeping the closest key on
 * each side of t and blending the two.
 */
#include "engine/ui/gradient.h"

#include <algorithm>

namespace islet {

ISLET_REGISTER_RECORD(GradientKey) { type.Field("time", &GradientKey::time).Field("color", &GradientKey::color); }

ISLET_REGISTER_ASSET(Gradient, "gradient") { type.Field("keys", &Gradient::keys).Field("mode", &Gradient::mode); }

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    t = std::clamp(t, 0.0f, 1.0f);
    // Keys come from content in any order: find the neighbours of t without sorting.
    const GradientKey* below = nullptr;
    const GradientKey* above = nullptr;
    for (const GradientKey& k : keys) {
        if (k.time <= t && (!below || k.time >= below->time)) below = &k;
        if (k.time > t && (!above || k.time < above->time)) above = &k;
    }
    if (!below) return above->color;
    if (!above || mode == GradientMode::Fixed) return below->color;
    float span = above->time - below->time;
    // With keys at 0.2 and 0.6, t = 0.3 gives a weight of 0.25. Of keys sharing a time, the last
    // listed serves as below and the first as above.
    return Color::Lerp(below->color, above->color, span > 0 ? (t - below->time) / span : 0);
}

}  // namespace islet
