/*
 * Gives the time in milliseconds, from the system clock or from a simulated start plus the scene's
 * unscaled time. Both Simulate functions switch back to simulated time.
 */
#include "engine/core/wall_clock.h"

#include <chrono>

#include "engine/core/scene.h"

namespace islet {

WallClock& WallClock::Of(Scene& scene) {
    return scene.GetOrAddSystem<WallClock>(scene);
}

void WallClock::Simulate(std::int64_t startMilliseconds) {
    real_ = false;
    start_ = startMilliseconds;
}

void WallClock::SimulateFromSeed(std::uint32_t seed) {
    // Spread neighbouring seeds over the whole second, so seeds 1, 2, 3 do not read neighbouring milliseconds.
    std::uint64_t mixed = static_cast<std::uint64_t>(seed) * 2654435761u;
    // The product is taken in 64 bits, so it cannot wrap. Seed 1 starts at 62435761 and seed 2 at
    // 38471522.
    Simulate(static_cast<std::int64_t>(mixed % 86'400'000u));
}

std::int64_t WallClock::NowMilliseconds() const {
    if (real_) {
        auto now = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    }
    return start_ + static_cast<std::int64_t>(scene_->time.unscaledTime * 1000.0);
}

int WallClock::Millisecond() const {
    std::int64_t ms = NowMilliseconds() % 1000;
    // % keeps the sign of a negative time: -1 gives -1, which becomes 999.
    return static_cast<int>(ms < 0 ? ms + 1000 : ms);
}

}  // namespace islet
