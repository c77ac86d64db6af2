/*
 * Registers Beacon with its range, and BrightBeacon as a type based on it.
 */
#include "tests/engine/data/declared_only_ref_target.h"

#include "engine/data/registry.h"

namespace islet::testing {

ISLET_REGISTER(Beacon) {
    type.Field("range", &Beacon::range);
}
ISLET_REGISTER(BrightBeacon) {
    type.Base<Beacon>();
}

}  // namespace islet::testing
