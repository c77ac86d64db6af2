#include "apps/islet/window/sound_bank.h"

#include <algorithm>
#include <cmath>

namespace islet::window {
namespace {

constexpr float kTau = 6.28318530717958f;
constexpr float kEffectGain = 0.5f;
constexpr float kLoopGain = 0.06f;

// A tiny deterministic noise source, so the sounds are the same every start.
struct Noise {
    std::uint32_t state = 0x1234567u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

// A sound of seconds length built sample by sample from f(t, k), t in seconds and k in 0..1 along it.
template <class F>
std::vector<float> Make(int rate, float seconds, F f) {
    std::vector<float> out(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        out[i] = std::clamp(f(t, t / seconds), -1.0f, 1.0f);
    }
    return out;
}

// Quick attack, then an exponential fall: a plucked shape.
float Pluck(float t, float attack, float decay) {
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}
// Soft at both ends, for swells.
float Swell(float k) {
    return std::sin(k * kTau / 2);
}

}  // namespace

SoundBank SoundBank::Generate(int rate) {
    SoundBank bank;
    bank.rate = rate;
    auto& fx = bank.effects;
    // A rising bloop as the slime goes into the nozzle.
    fx[static_cast<int>(Cue::Catch)] = Make(rate, 0.22f, [](float t, float k) {
        float freq = 260 + 900 * k * k;
        return 0.9f * std::sin(kTau * freq * t) * Pluck(t, 0.01f, 0.08f);
    });
    // Two bright notes, a coin.
    fx[static_cast<int>(Cue::Coin)] = Make(rate, 0.25f, [](float t, float) {
        float freq = t < 0.06f ? 988 : 1319;
        float tone = std::sin(kTau * freq * t) + 0.3f * std::sin(kTau * 2 * freq * t);
        return 0.55f * tone * Pluck(t < 0.06f ? t : t - 0.06f, 0.003f, 0.07f);
    });
    // Three notes up: bought.
    fx[static_cast<int>(Cue::Purchase)] = Make(rate, 0.45f, [](float t, float) {
        const float notes[3] = {523, 659, 784};
        int n = std::min(2, static_cast<int>(t / 0.11f));
        float local = t - 0.11f * static_cast<float>(n);
        return 0.6f * std::sin(kTau * notes[n] * t) * Pluck(local, 0.005f, n == 2 ? 0.15f : 0.06f);
    });
    // A short tick for each step of gold draining into a tile.
    fx[static_cast<int>(Cue::Drain)] =
        Make(rate, 0.04f, [](float t, float) { return 0.35f * std::sin(kTau * 1500 * t) * Pluck(t, 0.002f, 0.01f); });
    {
        Noise noise;
        fx[static_cast<int>(Cue::Shot)] = Make(rate, 0.18f, [&](float t, float) {
            return 0.7f * (0.7f * noise.Next() + 0.3f * std::sin(kTau * 140 * t)) * Pluck(t, 0.002f, 0.035f);
        });
        fx[static_cast<int>(Cue::Hit)] = Make(rate, 0.2f, [&](float t, float k) {
            return 0.8f * (std::sin(kTau * (120 - 60 * k) * t) + 0.25f * noise.Next()) * Pluck(t, 0.003f, 0.05f);
        });
    }
    // A falling wail.
    fx[static_cast<int>(Cue::Death)] = Make(rate, 0.9f, [](float t, float k) {
        float freq = 440 * std::pow(0.35f, k);
        return 0.6f * std::sin(kTau * freq * t + 2 * std::sin(kTau * 6 * t)) * (1 - k);
    });
    // Morning: a major chord swelling; dusk: a low minor one.
    fx[static_cast<int>(Cue::Day)] = Make(rate, 1.4f, [](float t, float k) {
        return 0.3f * (std::sin(kTau * 523 * t) + std::sin(kTau * 659 * t) + std::sin(kTau * 784 * t)) * Swell(k);
    });
    fx[static_cast<int>(Cue::Night)] = Make(rate, 1.6f, [](float t, float k) {
        return 0.32f * (std::sin(kTau * 220 * t) + std::sin(kTau * 262 * t) + std::sin(kTau * 330 * t)) * Swell(k);
    });
    fx[static_cast<int>(Cue::Tap)] =
        Make(rate, 0.05f, [](float t, float) { return 0.5f * std::sin(kTau * 880 * t) * Pluck(t, 0.001f, 0.012f); });
    for (auto& sound : fx)
        for (float& s : sound) s *= kEffectGain;

    // Loops of whole cycles of every partial, so their ends meet.
    const float loopSeconds = 4;
    bank.dayLoop = Make(rate, loopSeconds, [](float t, float k) {
        float pad =
            std::sin(kTau * 261.5f * t) + 0.7f * std::sin(kTau * 392.25f * t) + 0.5f * std::sin(kTau * 329.5f * t);
        return kLoopGain * pad * (0.75f + 0.25f * std::sin(kTau * k));
    });
    bank.nightLoop = Make(rate, loopSeconds, [](float t, float k) {
        float pad = std::sin(kTau * 110 * t) + 0.6f * std::sin(kTau * 164.75f * t);
        // Crickets: a high chirp twice in the loop.
        float chirpAt = std::fmod(k * 2, 1.0f);
        float chirp = chirpAt < 0.06f ? std::sin(kTau * 4400 * t) * std::sin(chirpAt / 0.06f * kTau * 3) : 0;
        return kLoopGain * (0.8f * pad + 0.25f * chirp);
    });
    return bank;
}

void Mixer::Play(Cue cue) {
    const std::vector<float>& sound = bank_.effect(cue);
    if (sound.empty()) return;
    Voice* slot = &voices_[0];
    for (Voice& v : voices_) {
        if (!v.samples) {
            slot = &v;
            break;
        }
        if (v.started < slot->started) slot = &v;
    }
    *slot = {&sound, 0, ++plays_};
}

void Mixer::Mix(float* out, int count) {
    const float fadeStep = 1.0f / static_cast<float>(bank_.rate);
    const std::size_t loopLength = std::min(bank_.dayLoop.size(), bank_.nightLoop.size());
    for (int i = 0; i < count; ++i) {
        float sample = 0;
        for (Voice& v : voices_) {
            if (!v.samples) continue;
            sample += (*v.samples)[v.position++];
            if (v.position >= v.samples->size()) v.samples = nullptr;
        }
        if (loopLength > 0) {
            nightMix_ = night_ ? std::min(1.0f, nightMix_ + fadeStep) : std::max(0.0f, nightMix_ - fadeStep);
            sample += bank_.dayLoop[loopPosition_] * (1 - nightMix_) + bank_.nightLoop[loopPosition_] * nightMix_;
            loopPosition_ = (loopPosition_ + 1) % loopLength;
        }
        out[i] = on_ ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    }
}

}  // namespace islet::window
