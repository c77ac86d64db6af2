#pragma once
// The replay file of `islet run --record` and `islet play --record`, read by
// `islet replay`: what a run started from (game, start scene, seed, frame
// time, the store's keys), every frame's input as the scene's input state
// heard it (input_record.h), and the snapshot the run ended with. The format,
// version 1, is described in docs/replays.md:
//
//   islet-replay 1
//   {"game": "main", "scene": 0, "seed": 1, "frameTime": 0.016666668, ...}   the start, one line
//   {"f": 61, "in": [["tap", "/Canvas/NewGameButton", "input script"]]}      a frame, one line each
//   {"end": 3600, "snapshotBytes": 123456}
//   <the final snapshot's bytes>
//   checksum 0123456789abcdef                                                FNV-1a 64 of all before it

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_record.h"
#include "engine/prefs/prefs.h"

namespace islet::app {

inline constexpr int replayFormatVersion = 1;

struct Replay {
    std::string game;  // as --game had it: a name under content/ or a folder
    int startScene = 0;
    std::uint32_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    // The window taps the object under a click that meets no element of the interface.
    bool picksObjects = false;
    std::string contentHash;            // of the game folder's files when recorded, to explain a difference
    std::string recordedBy;             // "islet run", "islet play"
    std::vector<PrefEntry> store;       // the store's keys as the run began
    std::int64_t frames = 0;            // frames run
    std::vector<RecordedFrame> inputs;  // in frame order; frames left out had no input and the usual frame time
    std::string snapshot;               // the final snapshot, byte for byte
};

// Writes a replay piece by piece as a run goes, so that an hour's recording is not held in memory:
// Start with the run's start, a Frame for each recorded frame, End with the final snapshot. Each
// piece's bytes go to the sink as they are made, the checksum line last.
class ReplayWriter {
public:
    ReplayWriter();
    void SetSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }
    // False, with error() set, when a text cannot be written (one that is not UTF-8); nothing goes out then.
    bool Start(const Replay& start);  // everything but frames, inputs and snapshot
    bool Frame(const RecordedFrame& frame);
    void End(std::int64_t frames, const std::string& snapshot);
    const std::string& error() const { return error_; }

private:
    void Add(const std::string& text);
    bool Fails(const std::exception& e);

    std::function<void(const std::string&)> sink_;
    std::uint64_t hash_;
    float frameTime_ = 1.0f / 60.0f;
    std::string error_;
};

// The file's bytes; empty with error set when something cannot be written (a text that is not UTF-8).
std::string WriteReplay(const Replay& replay, std::string& error);
// The replay in bytes; nullopt with error set for a file that is not a replay, a newer format,
// or a damaged one (its checksum, a line, or a value that does not fit).
std::optional<Replay> ReadReplay(const std::string& bytes, std::string& error);

// FNV-1a 64 of the game folder's files, by relative path and content, in path order, as 16 hex digits.
std::string HashGameFolder(const std::filesystem::path& folder);

}  // namespace islet::app
