/*
 * Registers the sway's amplitude and frequency as named fields.
 */
#include "engine/present/spring_bounce.h"

namespace islet {

ISLET_REGISTER(SpringBounce) { type.Field("amplitude", &SpringBounce::amplitude).Field("frequency", &SpringBounce::frequency); }

}  // namespace islet
