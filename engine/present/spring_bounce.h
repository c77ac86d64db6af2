#pragma once
// SpringBounce: makes its object sway like a plant pushed aside while it is
// enabled. The sway is drawn by the window from these settings; the object's
// transform is not changed, so game logic never sees the sway.

#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace islet {

class SpringBounce : public Component {
    ISLET_COMPONENT(SpringBounce)
public:
    float amplitude = 8;   // degrees of lean at the peak
    float frequency = 1.5f; // swings per second
};

}  // namespace islet
