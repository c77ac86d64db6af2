#pragma once
// Recording a run for `islet replay`: made right after GameRunner::Open
// succeeded (the store's keys are those it opened with), it hears the
// scene's input and writes each frame's to a file beside the one asked for
// as the run goes; Finish adds the final snapshot and puts the file in place.
// A run that ends otherwise leaves no file of that name.

#include <fstream>
#include <string>

#include "apps/islet/game_runner.h"
#include "apps/islet/replay_file.h"
#include "engine/core/scene.h"
#include "engine/input/input_record.h"

namespace islet::app {

class RunRecording {
public:
    // recordedBy names the verb ("islet run"); picksObjects: clicks tap objects, as in the window.
    RunRecording(Scene& scene, const GameRunner& runner, const GameRunSettings& settings, std::string recordedBy,
                 bool picksObjects, const std::string& file);
    ~RunRecording();
    RunRecording(const RunRecording&) = delete;
    RunRecording& operator=(const RunRecording&) = delete;

    // Ends the replay of every frame run so far with snapshot and moves it to the file; false after
    // a message on standard error.
    bool Finish(const std::string& snapshot);

private:
    std::string file_, temp_;
    std::ofstream out_;
    ReplayWriter writer_;
    bool failed_ = false;
    InputRecorder recorder_;
};

// Whether a file can be written there (its folder exists): checked before a run, so that an
// hour's game is not lost to a typing slip. Prints why not, for verb.
bool CanWriteNextTo(const std::string& file, const char* verb);

}  // namespace islet::app
