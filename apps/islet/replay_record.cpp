#include "apps/islet/replay_record.h"

#include <cstdio>
#include <filesystem>

namespace islet::app {

RunRecording::RunRecording(Scene& scene, const GameRunner& runner, const GameRunSettings& settings,
                           std::string recordedBy, bool picksObjects)
    : recorder_(scene, runner.frameTime()) {
    Replay& r = replay_;
    r.game = settings.game;
    r.startScene = settings.startScene;
    r.seed = settings.seed;
    r.frameTime = runner.frameTime();
    r.picksObjects = picksObjects;
    r.contentHash = HashGameFolder(runner.gameFolder());
    r.recordedBy = std::move(recordedBy);
    r.store = runner.storeAtStart();
}

bool RunRecording::Finish(const std::string& file, const std::string& snapshot) {
    Replay& r = replay_;
    r.frames = recorder_.lastFrame();
    r.inputs = recorder_.frames();
    r.snapshot = snapshot;
    std::string error;
    std::string bytes = WriteReplay(r, error);
    if (bytes.empty() || !WriteFileAtomically(file, bytes, error)) {
        std::fprintf(stderr, "islet: the recording was not written: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool CanWriteNextTo(const std::string& file, const char* verb) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path folder = fs::path(file).parent_path();
    if (folder.empty()) folder = ".";
    if (file.empty() || fs::is_directory(file, ec) || !fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "islet %s: cannot write '%s' (%s)\n", verb, file.c_str(),
                     file.empty()                 ? "no file named"
                     : fs::is_directory(file, ec) ? "a folder"
                                                  : "no such folder");
        return false;
    }
    return true;
}

}  // namespace islet::app
