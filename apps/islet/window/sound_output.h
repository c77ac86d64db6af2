#pragma once
// The sound device: SDL audio, mono float samples. Two ways to feed it:
// - live (a window played by a person): the device's thread mixes on its
//   own clock, effects start within one device buffer of their frame;
// - stepped (a run of fixed frames): each frame mixes exactly its own
//   length of sound into a ring the device drains, and the device waits
//   for the next frame rather than play silence, so the written stream (the
//   disk driver's file) holds frame N's sound at (N - 1) frame lengths.
// Without a device it stays silent after one line on standard error.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "apps/islet/window/sound_bank.h"

namespace islet::window {

class SoundOutput {
public:
    SoundOutput();
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Opens the default device; false (and one line on stderr) when there is none: the game plays silent.
    bool Open(bool stepped);
    bool isOpen() const { return mixer_ != nullptr; }
    int rate() const { return rate_; }

    void Play(Cue cue);
    void SetNight(bool night);
    void SetOn(bool on);
    // Stepped: mixes seconds of sound for the frame just run; live: nothing.
    void EndFrame(float seconds);
    // Lets the device play out what is mixed (stepped), then closes it.
    void Close();

private:
    bool OpenDevice();
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    void Fill(float* out, int count);

    int rate_ = 48000;
    std::uint32_t device_ = 0;
    bool stepped_ = false;
    std::unique_ptr<SoundBank> bank_;
    std::unique_ptr<Mixer> mixer_;
    std::vector<float> frameBuffer_;
    // The stepped ring, guarded by mutex_; the device waits on ready_.
    std::vector<float> ring_;
    std::size_t readAt_ = 0, filled_ = 0;
    bool closing_ = false;
    bool started_ = false;
    bool audioInit_ = false;  // stepped: the device runs once the first frame is mixed
    double owed_ = 0;         // the fraction of a sample carried from one frame to the next
    std::mutex mutex_;
    std::condition_variable ready_;
};

}  // namespace islet::window
