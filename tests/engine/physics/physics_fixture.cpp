/*
 * Registers the listener component and its label field by name.
 */
#include "tests/engine/physics/physics_fixture.h"

namespace islet::testing {

ISLET_REGISTER(Listener) { type.Field("label", &Listener::label); }

}  // namespace islet::testing
