#pragma once

#include "engine/core/component.h"

namespace islet::testing {

class Beacon : public Component {
    ISLET_COMPONENT(Beacon)
public:
    int range = 1;
};

// A Beacon of another kind: a reference to Beacon takes it too.
class BrightBeacon : public Beacon {
    ISLET_COMPONENT(BrightBeacon)
};

}  // namespace islet::testing
