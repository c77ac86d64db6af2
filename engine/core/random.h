#pragma once
// The run's random generator: seeded for headless runs, so a run is a pure
// function of its inputs. The mapping from bits to numbers is our own, so the
// same seed draws the same numbers with any standard library.

#include <cstdint>
#include <random>

namespace islet {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) { Seed(seed); }

    void Seed(std::uint32_t seed);
    void SeedFromClock();
    std::uint32_t seed() const { return seed_; }

    // A float in [min, max], both ends included.
    float Range(float min, float max);
    // A whole number in [min, max): max itself is never drawn; min when max <= min.
    int Range(int min, int max);
    // A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 engine_;
    std::uint32_t seed_ = 1;
};

}  // namespace islet
