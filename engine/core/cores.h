#pragma once
// How many cores this process may run on: those of its CPU affinity where the system tells (a
// process pinned to two cores of a large machine gets two), else every core the machine has.

namespace islet {

// At least 1; counted once, on the first call.
int UsableCores();

}  // namespace islet
