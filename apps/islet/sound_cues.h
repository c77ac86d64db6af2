#pragma once
// What the game sounds like: watches the game from frame to frame and starts
// the sound of what happened (a slime caught, gold earned or paid, a
// purchase, a turret's shot, the day or the night coming, the player hit or
// dead, a button tapped), and keeps the player's sound setting in a small file beside the
// save, outside the game's own keys, so a new game keeps it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/islet/window/sound_bank.h"

namespace islet {
class Scene;
}

namespace islet::window {
class SoundOutput;
}

namespace islet::app {

// The settings file beside a store ("" for a store in memory, whose settings live for the run).
std::filesystem::path SettingsPathFor(const std::string& storePath);
// Whether sound is on in the settings file; on when there is no file or it does not say.
bool ReadSoundSetting(const std::filesystem::path& file);
// Writes the setting; false with error set when the file cannot be written.
bool WriteSoundSetting(const std::filesystem::path& file, bool on, std::string& error);

class SoundCues {
public:
    explicit SoundCues(std::filesystem::path settingsFile);

    // After each engine frame: starts the sounds of what changed, follows the clock and the setting.
    void AfterFrame(Scene& scene, window::SoundOutput& output);
    // "catch at frame 120, coin at frame 300, ..." for the runs of fixed frames to print.
    std::string Played() const;

private:
    void Cue(window::Cue cue, std::int64_t frame, window::SoundOutput& output);
    // Whether a turret's bullet is in flight that was not last frame; the ones in flight are kept for the next.
    bool TurretFired(const Scene& scene);

    std::filesystem::path settingsFile_;
    bool first_ = true;
    int buildIndex_ = -1;           // the scene of the last frame
    const void* ledger_ = nullptr;  // whose counts gold_ and jar_ are: a new scene's ledger starts afresh
    int gold_ = 0, jar_ = 0, health_ = 0;
    bool night_ = false, buyShown_ = false, soundOn_ = true;
    std::int64_t lastDrainFrame_ = -100, lastCoinFrame_ = -100;
    std::vector<std::pair<window::Cue, std::int64_t>> played_;
    std::vector<const void*> shots_, shotsNow_;  // turret bullets in flight, last frame and this one
};

}  // namespace islet::app
