#pragma once
// Text from content (a button's or an animation event's argument) as the
// argument an operation takes.

#include <string>

#include "engine/data/registry.h"

namespace islet {

// Converts text to an argument of the given kind; false when it does not fit.
// Empty text is the kind's zero; bools are "true"/"false"/"1"/"0".
bool ParseOpArgument(ArgKind kind, const std::string& text, OpArg& arg);

}  // namespace islet
