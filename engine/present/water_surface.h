#pragma once
// WaterSurface: the sea, a flat surface at its object's height drawn in its colour.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

namespace islet {

class WaterSurface : public Component {
    ISLET_COMPONENT(WaterSurface)
public:
    Color color{0.1f, 0.4f, 0.7f, 0.9f};
    Vec2 size{200, 200};     // world units along x and z, scaled by the object
    float waveHeight = 0.1f; // world units, how far the surface rises and falls
};

}  // namespace islet
