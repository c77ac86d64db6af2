#pragma once
// Counts heap allocations made through operator new in the islet program, so
// `islet play --frames N` can show that steady frames allocate nothing.

#include <cstdint>

namespace islet::window {

// Allocations through operator new since the program started.
std::uint64_t AllocationCount();

}  // namespace islet::window
