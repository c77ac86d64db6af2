#pragma once
// A component whose reference fields name a type that its own source file
// only declares: Beacon is defined in declared_only_ref_target.h, which
// declared_only_ref.cpp never includes.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace islet::testing {

class Beacon;

class Watcher : public Component {
    ISLET_COMPONENT(Watcher)
public:
    Ref<Beacon> beacon;
    std::vector<Ref<Beacon>> beacons;
};

}  // namespace islet::testing
