#include "apps/islet/window/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace islet::window {
namespace {

constexpr int kRate = 8000;

float MaxStep(const std::vector<float>& s) {
    float step = 0;
    for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
    return step;
}

TEST(SoundBank, EverySoundIsThereInRangeAndTheLoopsMeetTheirStart) {
    SoundBank bank = SoundBank::Generate(kRate);
    for (int i = 0; i < kCueCount; ++i) {
        SCOPED_TRACE(i);
        const std::vector<float>& s = bank.effects[static_cast<std::size_t>(i)];
        ASSERT_GT(s.size(), static_cast<std::size_t>(kRate / 50)) << "at least 20 ms";
        EXPECT_LT(s.size(), static_cast<std::size_t>(kRate * 2)) << "an effect, not a tune";
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v) && std::abs(v) <= 1; }));
        EXPECT_GT(*std::max_element(s.begin(), s.end()), 0.02f) << "audible";
    }
    for (const std::vector<float>* loop : {&bank.dayLoop, &bank.nightLoop}) {
        // The jump from the last sample back to the first is no bigger than any step inside: no click.
        EXPECT_LE(std::abs(loop->front() - loop->back()), MaxStep(*loop) * 1.01f);
        float peak = 0;
        for (float v : *loop) peak = std::max(peak, std::abs(v));
        EXPECT_LT(peak, 0.2f) << "the loops are quiet";
    }
}

TEST(Mixer, OffIsSilentEffectsAddToTheLoopAndTheNightCrossfades) {
    SoundBank bank = SoundBank::Generate(kRate);
    Mixer loopOnly(bank), mixer(bank);
    std::vector<float> a(kRate / 10), b(kRate / 10);

    mixer.Play(Cue::Catch);
    loopOnly.Mix(a.data(), static_cast<int>(a.size()));
    mixer.Mix(b.data(), static_cast<int>(b.size()));
    const std::vector<float>& effect = bank.effect(Cue::Catch);
    for (std::size_t i = 0; i < 50; ++i) ASSERT_NEAR(b[i] - a[i], effect[i], 1e-5f) << i;

    // Off: silence, and the effect runs on unheard rather than waiting.
    mixer.SetOn(false);
    loopOnly.SetOn(false);
    for (int i = 0; i < 2; ++i) {
        mixer.Mix(b.data(), static_cast<int>(b.size()));
        EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](float v) { return v == 0; }));
        loopOnly.Mix(a.data(), static_cast<int>(a.size()));
    }
    mixer.SetOn(true);
    loopOnly.SetOn(true);
    mixer.Mix(b.data(), static_cast<int>(b.size()));
    loopOnly.Mix(a.data(), static_cast<int>(a.size()));
    EXPECT_EQ(a, b) << "the catch (0.22 s) was over while the sound was off";

    // More effects than voices: the oldest give way, the mix stays in range.
    for (int i = 0; i < 40; ++i) mixer.Play(Cue::Coin);
    mixer.Mix(b.data(), static_cast<int>(b.size()));
    EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](float v) { return std::abs(v) <= 1; }));

    // A second and a bit after nightfall only the night loop plays.
    Mixer night(bank);
    night.SetNight(true);
    std::vector<float> skip(kRate + kRate / 10);
    night.Mix(skip.data(), static_cast<int>(skip.size()));
    night.Mix(b.data(), 100);
    for (std::size_t i = 0; i < 100; ++i) ASSERT_NEAR(b[i], bank.nightLoop[skip.size() + i], 1e-6f) << i;
}

}  // namespace
}  // namespace islet::window
