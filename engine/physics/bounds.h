#pragma once
// Bounds live in core, shared by physics and presentation.

#include "engine/core/bounds.h"
