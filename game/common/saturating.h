#pragma once
// Counts the game keeps (gold, slimes, capacities, the enemy allowance) grow
// and shrink through one addition that stops at the ends of the int range
// instead of wrapping, so a save at the limit stays at the limit.

#include <cstdint>
#include <limits>

namespace game {

// value + change, held to [INT_MIN, INT_MAX].
inline int SaturatingAdd(int value, std::int64_t change) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    // Past these the sum is out of range whatever value is, and the sum itself cannot overflow.
    if (change > hi - lo) return static_cast<int>(hi);
    if (change < lo - hi) return static_cast<int>(lo);
    const std::int64_t sum = value + change;
    return static_cast<int>(sum < lo ? lo : sum > hi ? hi : sum);
}

}  // namespace game
