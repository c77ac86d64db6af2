#pragma once
// WallClock: the time of day as game code reads it (a generator seeded from
// the clock's milliseconds, say). A scene's clock is simulated until told to
// read the real one: it starts at a moment fixed by the run (its seed) and
// moves with the scene's unscaled time, so a headless run repeats exactly;
// the window switches it to the real clock.

#include <cstdint>

#include "engine/core/system.h"

namespace islet {

class WallClock : public System {
public:
    // The scene's clock, added on first use (simulated, starting at 0 ms).
    static WallClock& Of(Scene& scene);
    explicit WallClock(Scene& scene) : scene_(&scene) {}

    // Reads the system clock from now on.
    void UseRealClock() { real_ = true; }
    // A simulated clock that reads startMilliseconds (since the epoch) at scene time 0.
    void Simulate(std::int64_t startMilliseconds);
    // A simulated start derived from a run's seed: the same seed, the same clock.
    void SimulateFromSeed(std::uint32_t seed);
    bool isReal() const { return real_; }

    // Milliseconds since the epoch now.
    std::int64_t NowMilliseconds() const;
    // The millisecond part of the current second, 0 to 999.
    int Millisecond() const;

private:
    Scene* scene_;
    bool real_ = false;
    std::int64_t start_ = 0;
};

}  // namespace islet
