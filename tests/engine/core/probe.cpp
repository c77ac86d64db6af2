/*
 * Registers two hook-recording components, exposing one field of each by name.
 */
#include "tests/engine/core/probe.h"

namespace islet::testing {

ISLET_REGISTER(Probe) { type.Field("label", &Probe::label); }
ISLET_REGISTER(FrameCounter) { type.Field("frames", &FrameCounter::frames); }

}  // namespace islet::testing
