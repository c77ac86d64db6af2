/*
 * Turns clock readings into frame steps and summarises recorded durations; the statistics give 0
 * when there are no samples.
 */
#include "apps/islet/window/frame_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <numeric>

namespace islet::window {

float FrameClock::Clamp(double seconds) {
    // The negated test sends NaN to 0 too, along with zero and backward gaps.
    if (!(seconds > 0)) return 0;
    return static_cast<float>(std::min<double>(seconds, kMaxFrameTime));
}

float FrameClock::Tick() {
    if (fixedStep_ > 0) return fixedStep_;
    double now =
        now_ ? now_() : std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (!started_) {
        started_ = true;
        last_ = now;
        return 1.0f / 60.0f;
    }
    double seconds = now - last_;
    // Takes the full gap even when Clamp cuts it, so the excess is dropped: 0.25 s gives 0.1.
    last_ = now;
    return Clamp(seconds);
}

double FrameTimes::Mean() const {
    if (samples_.empty()) return 0;
    return std::accumulate(samples_.begin(), samples_.end(), 0.0) / static_cast<double>(samples_.size());
}

double FrameTimes::Percentile(double fraction) const {
    if (samples_.empty()) return 0;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    fraction = std::clamp(fraction, 0.0, 1.0);
    // Ranks count from 1: 0.95 of 10 samples gives ceil(9.5) = 10, so sorted[9]; rank 0 takes the
    // smallest.
    auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[rank == 0 ? 0 : rank - 1];
}

double FrameTimes::Max() const {
    return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end());
}

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace islet::window
