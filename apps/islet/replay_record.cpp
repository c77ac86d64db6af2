/*
 * Streams a run to disk: the recorder's frames go through the writer, whose text lands in a
 * temporary file that gets the requested name only by a rename at the end. A failure in the
 * constructor or in a frame stays in failed_ until Finish reports it.
 */
#include "apps/islet/replay_record.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace islet::app {

// For "a.rep" in process 42 the temporary file is "a.rep.recording42"; being in the same folder,
// the rename stays within one file system.
RunRecording::RunRecording(Scene& scene, const GameRunner& runner, const GameRunSettings& settings,
                           std::string recordedBy, bool picksObjects, const std::string& file)
    : file_(file), temp_(file + ".recording" + std::to_string(::getpid())), recorder_(scene, runner.frameTime()) {
    out_.open(temp_, std::ios::binary | std::ios::trunc);
    writer_.SetSink([this](const std::string& text) { out_ << text; });
    Replay start;
    start.game = settings.game;
    start.startScene = settings.startScene;
    start.seed = settings.seed;
    start.frameTime = runner.frameTime();
    start.picksObjects = picksObjects;
    start.contentHash = HashGameFolder(runner.gameFolder());
    start.recordedBy = std::move(recordedBy);
    start.store = runner.storeAtStart();
    failed_ = !out_ || !writer_.Start(start);
    // After the first failure no more frames reach the writer, so its error text survives for
    // Finish.
    recorder_.SetSink([this](const RecordedFrame& frame) { failed_ = failed_ || !writer_.Frame(frame); });
}

RunRecording::~RunRecording() {
    if (out_.is_open()) out_.close();
    // After a successful Finish the temporary name is already gone, and the error code keeps that
    // from mattering.
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
}

bool RunRecording::Finish(const std::string& snapshot) {
    std::string error = writer_.error();
    if (!failed_) {
        writer_.End(recorder_.lastFrame(), snapshot);
        // Pushes out buffered bytes so that a full disk shows in the stream state before the
        // rename.
        out_.flush();
        failed_ = !out_;
        out_.close();
        if (failed_) error = "cannot write " + temp_;
    }
    if (failed_ && error.empty()) error = "cannot write " + temp_;
    std::error_code ec;
    if (!failed_) std::filesystem::rename(temp_, file_, ec);
    if (failed_ || ec) {
        std::fprintf(stderr, "islet: the recording was not written: %s\n",
                     ec ? ("cannot write " + file_ + ": " + ec.message()).c_str() : error.c_str());
        return false;
    }
    return true;
}

bool CanWriteNextTo(const std::string& file, const char* verb) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path folder = fs::path(file).parent_path();
    // A bare name such as "a.rep" has an empty parent path, meaning the current folder.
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
