/*
 * Registers single and listed references to Beacon, which is only declared here.
 */
#include "tests/engine/data/declared_only_ref.h"

#include "engine/data/registry.h"

namespace islet::testing {

ISLET_REGISTER(Watcher) {
    type.Field("beacon", &Watcher::beacon).Field("beacons", &Watcher::beacons);
}

}  // namespace islet::testing
