#pragma once
// Frame time for the window's loop: the real time between frames, clamped so
// a hitch (a dragged window, a breakpoint) never feeds the game a huge step;
// or a fixed step for runs that must be reproducible.

#include <cstddef>
#include <functional>
#include <vector>

namespace islet::window {

inline constexpr float kMaxFrameTime = 0.1f;

class FrameClock {
public:
    // fixedStep > 0: every frame is that long (seconds); 0: measured, by now (seconds of a steady
    // clock) or, without it, by the system's steady clock.
    explicit FrameClock(float fixedStep = 0, std::function<double()> now = {})
        : fixedStep_(fixedStep), now_(std::move(now)) {}

    // Seconds since the previous call (the first call gives 1/60), at most kMaxFrameTime.
    float Tick();
    // The next call gives 1/60 again, as the first did: the app comes back from the background and
    // the game goes on from where it stopped, instead of catching up the time it was away.
    void Restart() { started_ = false; }
    // Clamps a measured frame time to 0..kMaxFrameTime.
    static float Clamp(double seconds);

private:
    float fixedStep_;
    std::function<double()> now_;
    bool started_ = false;
    double last_ = 0;
};

// A distribution of per-frame durations in milliseconds.
class FrameTimes {
public:
    explicit FrameTimes(std::size_t capacity = 0) { samples_.reserve(capacity); }

    void Add(double milliseconds) { samples_.push_back(milliseconds); }
    std::size_t count() const { return samples_.size(); }
    double Mean() const;
    // The value below which fraction (0..1) of the samples lie (nearest rank).
    double Percentile(double fraction) const;
    double Max() const;

private:
    std::vector<double> samples_;
};

// Seconds of CPU time the calling thread has used.
double ThreadCpuSeconds();

}  // namespace islet::window
