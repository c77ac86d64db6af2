#include "apps/islet/window/sound_output.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace islet::window {
namespace {

constexpr int kRate = 48000;
constexpr int kDeviceSamples = 1024;
// The longest frame the stepped path mixes at once, and the most it keeps ahead of the device.
constexpr double kMaxFrameSeconds = 0.25;
constexpr double kRingSeconds = 4;
constexpr auto kDeviceWait = std::chrono::milliseconds(500);

}  // namespace

SoundOutput::SoundOutput() = default;

SoundOutput::~SoundOutput() {
    Close();
}

bool SoundOutput::Open(bool stepped) {
    stepped_ = stepped;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "islet play: no sound (%s); the game plays silent\n", SDL_GetError());
        return false;
    }
    audioInit_ = true;
    rate_ = kRate;
    bank_ = std::make_unique<SoundBank>(SoundBank::Generate(rate_));
    mixer_ = std::make_unique<Mixer>(*bank_);
    frameBuffer_.assign(static_cast<std::size_t>(kMaxFrameSeconds * rate_) + 2, 0.0f);
    if (stepped_) ring_.assign(static_cast<std::size_t>(kRingSeconds * rate_), 0.0f);
    // Stepped, the device opens with the first frame's sound: a device that runs before it (even paused)
    // writes silence that would put every later sound late.
    return stepped_ || OpenDevice();
}

bool SoundOutput::OpenDevice() {
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kDeviceSamples;
    want.callback = &SoundOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // SDL converts to whatever the device wants; the mix is always 48 kHz mono floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        std::fprintf(stderr, "islet play: no sound device (%s); the game plays silent\n", SDL_GetError());
        mixer_.reset();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SoundOutput::Play(Cue cue) {
    if (!mixer_) return;
    std::lock_guard lock(mutex_);
    mixer_->Play(cue);
}

void SoundOutput::SetNight(bool night) {
    if (!mixer_) return;
    std::lock_guard lock(mutex_);
    mixer_->SetNight(night);
}

void SoundOutput::SetOn(bool on) {
    if (!mixer_) return;
    std::lock_guard lock(mutex_);
    mixer_->SetOn(on);
}

void SoundOutput::EndFrame(float seconds) {
    if (!mixer_ || !stepped_) return;
    owed_ += std::clamp(static_cast<double>(seconds), 0.0, kMaxFrameSeconds) * rate_;
    auto count = static_cast<std::size_t>(owed_);
    owed_ -= static_cast<double>(count);
    std::unique_lock lock(mutex_);
    mixer_->Mix(frameBuffer_.data(), static_cast<int>(count));
    // A device slower than the frames holds them back here rather than losing sound.
    if (!ready_.wait_for(lock, kDeviceWait, [&] { return ring_.size() - filled_ >= count; })) return;
    std::size_t writeAt = (readAt_ + filled_) % ring_.size();
    for (std::size_t i = 0; i < count; ++i) ring_[(writeAt + i) % ring_.size()] = frameBuffer_[i];
    filled_ += count;
    ready_.notify_all();
    lock.unlock();
    if (!started_) {
        started_ = true;
        OpenDevice();
    }
}

void SoundOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
    static_cast<SoundOutput*>(self)->Fill(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void SoundOutput::Fill(float* out, int count) {
    std::unique_lock lock(mutex_);
    if (!stepped_) {
        mixer_->Mix(out, count);
        return;
    }
    // Stepped: the frames decide what is heard and when, so the device waits for them.
    for (int i = 0; i < count;) {
        // However long a frame takes (a scene loading), silence here would put every later sound late.
        ready_.wait(lock, [&] { return filled_ > 0 || closing_; });
        if (filled_ == 0) {
            std::memset(out + i, 0, sizeof(float) * static_cast<std::size_t>(count - i));
            return;
        }
        auto take = std::min<std::size_t>(filled_, static_cast<std::size_t>(count - i));
        for (std::size_t k = 0; k < take; ++k) out[i + static_cast<int>(k)] = ring_[(readAt_ + k) % ring_.size()];
        readAt_ = (readAt_ + take) % ring_.size();
        filled_ -= take;
        i += static_cast<int>(take);
        ready_.notify_all();
    }
}

void SoundOutput::Close() {
    if (device_) {
        if (stepped_) {
            std::unique_lock lock(mutex_);
            ready_.wait_for(lock, std::chrono::seconds(10), [&] { return filled_ == 0; });
            closing_ = true;
            ready_.notify_all();
        }
        // Closing waits for the device's thread, which has left the callback or is about to.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    mixer_.reset();
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioInit_ = false;
}

}  // namespace islet::window
