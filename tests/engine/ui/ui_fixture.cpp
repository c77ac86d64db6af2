/*
 * Registers the hit counter and both tap operations under names that content and buttons use.
 */
#include "tests/engine/ui/ui_fixture.h"

namespace islet::testing {

ISLET_REGISTER(TapReceiver) {
    type.Field("hits", &TapReceiver::hits).Op("Hit", &TapReceiver::Hit).Op("Add", &TapReceiver::Add);
}

}  // namespace islet::testing
