/*
 * Draws floats and whole numbers from a 32-bit Mersenne Twister seeded by number or by the clock.
 */
#include "engine/core/random.h"

#include <chrono>

namespace islet {

void Random::Seed(std::uint32_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

void Random::SeedFromClock() {
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    Seed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

float Random::Range(float min, float max) {
    // The divisor is the engine's largest output, so the top draw gives exactly 1.
    double unit = static_cast<double>(engine_()) / 4294967295.0;
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    // For a span of 10 the limit is 4294967290, so the six highest draws are repeated.
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

}  // namespace islet
