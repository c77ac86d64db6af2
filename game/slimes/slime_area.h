#pragma once
// Drawing points inside a floor's box, shared by the spawner and the wandering.

#include "engine/core/random.h"

namespace game {

// Slimes keep this far inside a floor's x and z edges, units.
inline constexpr float kAreaMargin = 1.0f;

// A random float in [lo + margin, hi - margin]; the centre of [lo, hi] when that range is empty.
inline float DrawInside(islet::Random& random, float lo, float hi, float margin) {
    if (hi - margin < lo + margin) return (lo + hi) * 0.5f;
    return random.Range(lo + margin, hi - margin);
}

}  // namespace game
