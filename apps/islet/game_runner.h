#pragma once
// Running a game's content: finds the game folder, installs its preference
// store and scene loader, loads the start scene (the one scene checked when
// a game opens; `islet check` checks them all), and runs frames at a fixed
// step. `islet run` drives it headless; a windowed loop can call Frame()
// itself once Open() succeeded.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/islet/store_options.h"
#include "engine/core/scene.h"
#include "engine/data/content_error.h"
#include "engine/data/game_file.h"
#include "engine/prefs/prefs.h"

namespace islet::app {

// The folder of a game: a path that holds game.yaml, or content/<name> in the
// folder named by $ISLET_CONTENT, the current folder, or a folder above the program.
std::optional<std::filesystem::path> FindGameFolder(const std::string& game, std::string& error);
// The content folders FindGameFolder looks in, in its order, those that exist: $ISLET_CONTENT,
// content/ here, then content/ in the program's folder and each folder above it.
std::vector<std::filesystem::path> ContentFolders();

struct GameRunSettings {
    std::string game = "main";  // a name under content/ or a path to a game folder
    int startScene = 0;         // build index
    float frameTime = 1.0f / 60.0f;
    std::uint32_t seed = 1;
    std::string prefs;          // as --prefs: a path, ":memory:", or empty for the game's own store
    bool echoLog = false;       // print log lines to standard output as they are written
    // A replay's start: the store (a memory store, as --prefs :memory:) is filled with these keys
    // before the start scene loads.
    const std::vector<PrefEntry>* fillStore = nullptr;
};

class GameRunner {
public:
    explicit GameRunner(Scene& scene) : scene_(scene) {}

    // Loads the game's start scene into the scene. On failure prints "islet: ..." and every
    // content problem to standard error and returns the exit code (2 for bad
    // content or arguments, the store's codes otherwise); 0 on success.
    int Open(const GameRunSettings& settings);
    // Runs one frame at the fixed frame time.
    void Frame() { scene_.RunFrame(frameTime_); }
    float frameTime() const { return frameTime_; }
    const GameInfo& game() const { return *game_; }
    const std::string& storePath() const { return storePath_; }
    // The store's keys as they were once it opened, before the start scene wrote any: what a
    // replay of this run must start from.
    const std::vector<PrefEntry>& storeAtStart() const { return storeAtStart_; }
    const std::filesystem::path& gameFolder() const { return gameFolder_; }

private:
    Scene& scene_;
    std::shared_ptr<const GameInfo> game_;
    float frameTime_ = 1.0f / 60.0f;
    std::string storePath_;
    std::vector<PrefEntry> storeAtStart_;
    std::filesystem::path gameFolder_;
};

// Checks that every scene of the game loads (in a scratch scene); the problems go to errors.
bool CheckGameScenes(const GameInfo& game, ContentErrors& errors);

// Writes text to a file through a temporary next to it, so a reader never sees half a file.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error);

}  // namespace islet::app
