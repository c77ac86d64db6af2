// `islet run`: a game without a window, at a fixed frame time with a seeded
// random generator, driven by an input script; writes a state snapshot.
//
//   islet run --game NAME [--scene INDEX] [--seconds S | --frames N] [--frame-time DT]
//             [--seed N] [--prefs PATH|:memory:] [--input FILE | --autoplay [--quiet]] [--snapshot FILE]
//             [--record FILE] [--log]
//
// With --autoplay the autoplayer plays (a script's steps act as well: a key, a tap), with a status line
// every simulated minute on standard error and a summary at the end (--quiet silences both).
//
// Exit 0 after a completed run; 2 on bad arguments, content that does not
// load (at the start or when the game loads another scene) or an input script
// that does not fit it (problems on standard error).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "apps/islet/autoplay/autoplay_status.h"
#include "apps/islet/autoplay/autoplayer.h"
#include "apps/islet/game_runner.h"
#include "apps/islet/number_options.h"
#include "apps/islet/replay_record.h"
#include "apps/islet/script_file.h"
#include "apps/islet/verb.h"
#include "engine/core/log.h"
#include "engine/data/snapshot.h"
#include "engine/script/script_player.h"

namespace islet::app {
namespace {

struct RunOptions {
    GameRunSettings game;
    double seconds = 10;
    long long frames = 0;
    std::string input;
    std::string snapshot;
    std::string record;
    bool autoplay = false;
    bool quiet = false;
};

// The log's latest errors (a failed scene load's problems among them), oldest first, on standard error.
void PrintLastErrors(const Log& log) {
    constexpr std::size_t kMostLines = 20;
    std::vector<const LogLine*> errors;
    for (auto it = log.lines().rbegin(); it != log.lines().rend() && errors.size() < kMostLines; ++it)
        if (it->level == LogLevel::Error) errors.push_back(&*it);
    for (auto it = errors.rbegin(); it != errors.rend(); ++it) std::fprintf(stderr, "error: %s\n", (*it)->text.c_str());
}

int Run(const RunOptions& options) {
    std::optional<InputScript> script;
    if (!options.input.empty()) {
        script = ReadScriptFile(options.input, "run");
        if (!script) return exitBadArguments;
    }
    if (!options.record.empty() && !CanWriteNextTo(options.record, "run")) return exitBadArguments;

    Scene scene;
    GameRunner runner(scene);
    if (int code = runner.Open(options.game); code != 0) return code;

    if (script && !ScriptFitsTheGame(*script, scene, runner.game(), options.game.startScene, "run"))
        return exitBadArguments;
    bool snapshotFailed = false;
    auto writeSnapshot = [&](const std::string& file) {
        std::string error;
        if (!WriteFileAtomically(file, WriteSnapshot(scene), error)) {
            std::fprintf(stderr, "islet run: %s\n", error.c_str());
            snapshotFailed = true;
        }
    };
    InputScriptPlayer player(scene, script ? std::move(*script) : InputScript{}, writeSnapshot);
    std::optional<RunRecording> recording;
    if (!options.record.empty()) recording.emplace(scene, runner, options.game, "islet run", false, options.record);
    std::optional<autoplay::Autoplayer> autoplayer;
    std::optional<autoplay::AutoplayStatus> status;
    if (options.autoplay) {
        autoplayer.emplace(scene, options.game.echoLog);
        status.emplace(scene, options.quiet);
    }

    // The run's length is in unscaled time, so a paused game (time scale 0) still ends.
    const float dt = runner.frameTime();
    long long frames = options.frames > 0 ? options.frames
                                          : static_cast<long long>(std::ceil(options.seconds / dt - 1e-6));
    for (long long i = 0; i < frames; ++i) {
        player.BeforeFrame(dt);
        if (autoplayer) autoplayer->BeforeFrame(dt);
        runner.Frame();
        player.AfterFrame();
        if (status) status->AfterFrame(autoplayer->goal());
    }
    if (status) status->Summary();
    if (!options.snapshot.empty()) writeSnapshot(options.snapshot);
    if (recording && !recording->Finish(WriteSnapshot(scene))) return 1;
    if (scene.failedLoads() > 0) {
        // The game went on in an empty scene: the run did not play what was asked of it.
        std::fprintf(stderr, "islet run: a scene did not load during the run\n");
        if (!options.game.echoLog) PrintLastErrors(scene.log);
        return exitBadArguments;
    }
    return snapshotFailed ? 1 : 0;
}

std::function<int()> AddRunVerb(CLI::App& verb) {
    auto options = std::make_shared<RunOptions>();
    verb.add_option("--game", options->game.game, "The game: a name under content/ (main, grid, runner, softbody) or a folder")
        ->capture_default_str();
    verb.add_option("--scene", options->game.startScene, "Build index of the scene to start in")
        ->check(WholeNumber(0, 999));
    auto* seconds =
        verb.add_option("--seconds", options->seconds, "Simulated seconds to run (default 10)")->check(Number(0, 1e7));
    auto* frames = verb.add_option("--frames", options->frames, "Frames to run")->check(WholeNumber(1, 1'000'000'000));
    seconds->excludes(frames);
    verb.add_option("--frame-time", options->game.frameTime, "Seconds per frame (default 1/60)")
        ->check(Number(1e-4, 1.0));
    verb.add_option("--seed", options->game.seed, "Seed of the random generator and of the simulated wall clock")
        ->check(WholeNumber(0, UINT32_MAX))
        ->capture_default_str();
    verb.add_option("--prefs", options->game.prefs,
                    "The preference store: a file, or :memory: for one that lives only for this run "
                    "(default: the game's store in $XDG_DATA_HOME/islet or ~/.local/share/islet)");
    verb.add_option("--input", options->input, "An input script (YAML) to play");
    auto* autoplay = verb.add_flag("--autoplay", options->autoplay,
                                   "The autoplayer plays, with the joystick and taps a person has (an --input script's "
                                   "steps act as well); a status line every simulated minute on standard error and a "
                                   "summary at the end");
    verb.add_flag("--quiet", options->quiet, "With --autoplay: no status lines and no summary")->needs(autoplay);
    verb.add_option("--snapshot", options->snapshot, "Write the state as JSON to this file at the end");
    verb.add_option("--record", options->record,
                    "Record every frame's input, the start and the final snapshot to this file, for islet replay");
    verb.add_flag("--log", options->game.echoLog, "Print log lines as they are written");
    return [options] { return Run(*options); };
}

VerbRegistration runVerb("run", "Run a game headless at a fixed frame time, with an input script; write a snapshot", &AddRunVerb);

}  // namespace
}  // namespace islet::app
