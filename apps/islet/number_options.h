#pragma once
// Checks for the verbs' numeric options that name their range in plain
// numbers ("--frames: 0 is not a whole number from 1 to 1000000000").
// They read the text themselves, so a number past what the option's type
// holds is out of range too, never wrapped or cut short.

#include <CLI/CLI.hpp>
#include <cstdint>

namespace islet::app {

// A whole number from min to max.
CLI::Validator WholeNumber(std::int64_t min, std::int64_t max);
// A finite number from min to max; with aboveMin, more than min.
CLI::Validator Number(double min, double max, bool aboveMin = false);

}  // namespace islet::app
