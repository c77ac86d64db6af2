#pragma once
// The game's sounds, generated at start from sine waves, noise and
// envelopes (no sound files), and the mixer that plays them: short effects
// on a fixed set of voices and a quiet loop for the day or the night that
// crossfades when the clock turns. Mixing allocates nothing.

#include <array>
#include <cstdint>
#include <vector>

namespace islet::window {

enum class Cue { Catch, Coin, Purchase, Drain, Shot, Hit, Death, Day, Night, Tap, Count };
inline constexpr int kCueCount = static_cast<int>(Cue::Count);

struct SoundBank {
    int rate = 48000;
    std::array<std::vector<float>, kCueCount> effects;
    std::vector<float> dayLoop, nightLoop;  // each loops seamlessly

    // Every sound at this sample rate (mono samples in -1..1).
    static SoundBank Generate(int rate);
    const std::vector<float>& effect(Cue cue) const { return effects[static_cast<int>(cue)]; }
};

class Mixer {
public:
    explicit Mixer(const SoundBank& bank) : bank_(bank) {}

    // Starts an effect; with every voice busy the oldest gives way.
    void Play(Cue cue);
    // Which loop plays; the change crossfades over about a second.
    void SetNight(bool night) { night_ = night; }
    // Off mixes silence (the voices still run, so turning it on mid-effect does not replay anything).
    void SetOn(bool on) { on_ = on; }
    // Adds nothing: writes count mono samples of the mix.
    void Mix(float* out, int count);

private:
    struct Voice {
        const std::vector<float>* samples = nullptr;
        std::size_t position = 0;
        std::uint64_t started = 0;
    };
    const SoundBank& bank_;
    std::array<Voice, 12> voices_{};
    std::uint64_t plays_ = 0;
    std::size_t loopPosition_ = 0;
    float nightMix_ = 0;  // 0 day loop only .. 1 night loop only
    bool night_ = false;
    bool on_ = true;
};

}  // namespace islet::window
