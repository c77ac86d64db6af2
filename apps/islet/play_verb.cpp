// `islet play`: the game in a window (SDL2, OpenGL ES 3.0 or desktop OpenGL
// 3.3, Dear ImGui), or with --headless the same game without one, printing a
// status line every few simulated seconds, played by an input script (as
// `islet run`'s) or, without one, by the autoplayer. With --autoplay the
// autoplayer drives the window.

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/islet/autoplay/autoplay_status.h"
#include "apps/islet/autoplay/autoplayer.h"
#include "apps/islet/game_runner.h"
#include "apps/islet/number_options.h"
#include "apps/islet/replay_record.h"
#include "apps/islet/script_file.h"
#include "apps/islet/sound_cues.h"
#include "apps/islet/status_line.h"
#include "apps/islet/store_options.h"
#include "apps/islet/verb.h"
#include "apps/islet/window/alloc_count.h"
#include "apps/islet/window/play_session.h"
#include "engine/core/scene.h"
#include "engine/core/wall_clock.h"
#include "engine/data/snapshot.h"
#include "engine/script/script_player.h"

namespace islet::app {
namespace {

// Every frame's times are kept for the figures at the end: 24 bytes a frame.
constexpr std::int64_t kMaxWindowFrames = 1'000'000;
// Upper limit of both --seconds and --status-every; each must also be more than 0, so the status
// time in RunHeadless moves forward with every line.
constexpr double kMaxSeconds = 1e7;

// The command line's values, written by CLI11 straight into these fields, so the initial values
// here are the defaults. A seed left empty differs from a seed of 0: only the former lets Play
// choose one.
struct PlayOptions {
    std::string game = "main";
    std::string prefs;
    std::string size = "540x960";
    int frames = 0;
    std::string screenshot;
    bool headless = false;
    bool autoplay = false;
    bool quiet = false;
    double seconds = 60;
    double statusEvery = 5;
    std::string input;
    std::string record;
    std::vector<std::string> clicks;
    std::optional<std::uint32_t> seed;
    bool gles = false;
    bool desktopGl = false;
};

// Reads "540x960" into 540 and 960. The fourth conversion is there to fail: "540x960p" fills it,
// makes the count 4 and is refused. The outputs may already be written when this returns false.
bool ParseSize(const std::string& text, int& width, int& height) {
    char x = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    return width >= 64 && height >= 64 && width <= 8192 && height <= 8192;
}

// Splits FRAME:X:Y at its first two colons: "10:100.5:200" gives frame 10, x 100.5 and y 200. A
// third colon stays in the last part, where it stops the number early and refuses the text.
bool ParseClick(const std::string& text, window::ScriptedClick& click) {
    std::size_t first = text.find(':');
    std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos) return false;
    const char* end = text.data() + first;
    // The frame number must end exactly at the first colon, which refuses "1.5:3:4" and an empty
    // frame; frames count from 1.
    if (std::from_chars(text.data(), end, click.frame).ptr != end || click.frame < 1) return false;
    auto pixels = [](const std::string& part, float& out) {
        char* stop = nullptr;
        out = std::strtof(part.c_str(), &stop);
        return !part.empty() && *stop == '\0' && std::isfinite(out) && out >= 0;
    };
    return pixels(text.substr(first + 1, second - first - 1), click.x) && pixels(text.substr(second + 1), click.y);
}

void PrintStatus(Scene& scene) {
    std::printf("%s\n", StatusLine(scene).c_str());
    // Flushed line by line, so a reader on a pipe sees the status while the game still runs.
    std::fflush(stdout);
}

// Runs the opened game without a window until the simulated time is reached. Returns 2 for a
// script that cannot be read or does not fit the game, 1 when the recording or one of the script's
// snapshots could not be written, and 0 otherwise.
int RunHeadless(Scene& scene, GameRunner& runner, const GameRunSettings& run, const PlayOptions& options) {
    std::optional<InputScript> script;
    if (!options.input.empty()) {
        script = ReadScriptFile(options.input, "play");
        if (!script || !ScriptFitsTheGame(*script, scene, runner.game(), 0, "play")) return 2;
    }
    bool snapshotFailed = false;
    // A failed snapshot does not stop the run: it is reported at once and remembered for the exit
    // code. The lambda refers to locals of this function, which outlive the player declared below.
    auto writeSnapshot = [&](const std::string& file) {
        std::string error;
        if (!WriteFileAtomically(file, WriteSnapshot(scene), error)) {
            std::fprintf(stderr, "islet play: %s\n", error.c_str());
            snapshotFailed = true;
        }
    };
    // The player exists even without a script and then gets an empty one, so the loop needs no
    // special case.
    InputScriptPlayer player(scene, script ? std::move(*script) : InputScript{}, writeSnapshot);
    std::optional<RunRecording> recording;
    if (!options.record.empty()) recording.emplace(scene, runner, run, "islet play --headless", false, options.record);
    // Without a script the autoplayer plays, as a person would: from the menu on.
    std::optional<autoplay::Autoplayer> autoplayer;
    std::optional<autoplay::AutoplayStatus> status;
    // Moving the script out above leaves the optional engaged, so this still tells whether --input
    // was given. The autoplayer and its status are created together, which is why the loop tests
    // only the former.
    if (!script) {
        autoplayer.emplace(scene, false);
        status.emplace(scene, options.quiet);
    }
    double nextStatus = 0;
    std::int64_t printedFrame = -1;
    // The 1e-9 margin counts a time that rounding left a hair short of the limit as reached;
    // without it such a run would go one frame further. The same margin serves the status times
    // below.
    while (scene.time.time < options.seconds - 1e-9) {
        // Input for a frame has to be in place before runner.Frame() simulates it, and the After
        // calls look at the finished frame.
        player.BeforeFrame(runner.frameTime());
        if (autoplayer) autoplayer->BeforeFrame(runner.frameTime());
        runner.Frame();
        player.AfterFrame();
        if (autoplayer) {
            status->AfterFrame(autoplayer->goal());
            // Taken after each frame but printed only when there is text.
            std::string pressed = autoplayer->TakeMenuChoice();
            if (!pressed.empty())
                std::printf("islet play: no --input script: %s, the autoplayer plays\n", pressed.c_str());
        }
        if (scene.time.time + 1e-9 >= nextStatus) {
            PrintStatus(scene);
            printedFrame = scene.time.frameCount;
            // Steps from the planned time, not from the current one, so that lines do not drift:
            // with 5 they are due at 0, 5, 10 and so on. A step shorter than a frame still prints
            // at most one line per frame.
            nextStatus += options.statusEvery;
        }
    }
    // The final state is shown once: this is skipped when the loop printed a line for the very
    // same frame.
    if (printedFrame != scene.time.frameCount) PrintStatus(scene);
    if (recording && !recording->Finish(WriteSnapshot(scene))) return 1;
    if (status) status->Summary();
    return snapshotFailed ? 1 : 0;
}

// Checks the options, opens the game, then hands it to RunHeadless or to the window. Bad arguments
// return 2, before the game opens wherever the check does not need the game itself. Size,
// screenshot and clicks are checked for headless runs too.
int Play(const PlayOptions& options) {
    window::PlaySettings settings;
    if (!ParseSize(options.size, settings.width, settings.height)) {
        std::fprintf(stderr, "islet play: --size wants WIDTHxHEIGHT between 64 and 8192, not '%s'\n",
                     options.size.c_str());
        return 2;
    }
    // The screenshot is of the last frame, and only --frames defines which one that is.
    if (!options.screenshot.empty() && options.frames <= 0) {
        std::fprintf(stderr, "islet play: --screenshot needs --frames N\n");
        return 2;
    }
    for (const std::string& text : options.clicks) {
        window::ScriptedClick click;
        if (!ParseClick(text, click)) {
            std::fprintf(stderr,
                         "islet play: --click wants FRAME:X:Y, a frame from 1 and pixels counted from the "
                         "window's bottom left, not '%s'\n",
                         text.c_str());
            return 2;
        }
        settings.clicks.push_back(click);
    }
    // Read before the game and its store open, so a script that is not one changes nothing.
    std::optional<InputScript> windowScript;
    if (!options.input.empty() && !options.headless) {
        windowScript = ReadScriptFile(options.input, "play");
        if (!windowScript) return 2;
    }
    Scene scene;
    GameRunner runner(scene);
    GameRunSettings run;
    run.game = options.game;
    run.prefs = options.prefs;
    // A window that nobody scripts plays a different game each time; checked and headless runs repeat exactly.
    bool repeatable = options.headless || options.frames > 0;
    // An explicit seed wins, even 0. Otherwise a repeatable run takes 1, and a free window takes
    // the low 32 bits of the steady clock's count.
    run.seed = options.seed ? *options.seed
                            : repeatable ? 1u
                                         : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    run.echoLog = true;
    // Asked before the game opens, so that a recording that could not be stored is refused before
    // anything is played.
    if (!options.record.empty() && !CanWriteNextTo(options.record, "play")) return 2;
    // Anything but 0 from Open is already the exit code.
    if (int code = runner.Open(run)) return code;
    if (options.headless) return RunHeadless(scene, runner, run, options);
    // The wall clock is the real one in a window nobody scripts, like the seed; a recorded game keeps
    // the clock its seed gives, so that its replay reads the same times.
    if (!repeatable && options.record.empty()) WallClock::Of(scene).UseRealClock();
    settings.title = "islet: " + options.game;
    if (options.gles) settings.gl = window::GlChoice::Es;
    if (options.desktopGl) settings.gl = window::GlChoice::Desktop;
    settings.frames = options.frames;
    settings.screenshot = options.screenshot;
    settings.allocationCount = &window::AllocationCount;
    // A script in the window plays as it does headless, so what it reaches can be seen and photographed.
    std::optional<InputScriptPlayer> player;
    std::optional<autoplay::Autoplayer> autoplayer;
    std::optional<autoplay::AutoplayStatus> status;
    // The autoplayer and a script are alternatives, as both would feed input to the same frames;
    // the command line refuses the pair.
    if (options.autoplay) {
        autoplayer.emplace(scene, false);
        status.emplace(scene, options.quiet);
        // The hooks hold references to optionals of this function. That works because RunWindow is
        // called and returns while they are alive; a window that outlived this call would need
        // them owned elsewhere.
        settings.beforeFrame = [&autoplayer](float dt) { autoplayer->BeforeFrame(dt); };
        settings.afterFrame = [&] { status->AfterFrame(autoplayer->goal()); };
    } else if (windowScript) {
        // Reading the script needed no game, but this check does, so it has to wait until
        // runner.Open has succeeded.
        if (!ScriptFitsTheGame(*windowScript, scene, runner.game(), 0, "play")) return 2;
        // A snapshot that fails here is only reported; unlike in RunHeadless, it does not change
        // the exit code.
        player.emplace(scene, std::move(*windowScript), [&scene](const std::string& file) {
            std::string error;
            if (!WriteFileAtomically(file, WriteSnapshot(scene), error))
                std::fprintf(stderr, "islet play: %s\n", error.c_str());
        });
        settings.beforeFrame = [&player](float dt) { player->BeforeFrame(dt); };
        settings.afterFrame = [&player] { player->AfterFrame(); };
    }
    std::string storeError;
    SoundCues cues(SettingsPathFor(StorePath(StoreOptions{options.game, options.prefs}, storeError)));
    // Runs with the scene as it stands and the window's sound output; cues is a local too and must
    // outlive RunWindow.
    settings.sounds = [&](window::SoundOutput& output) { cues.AfterFrame(scene, output); };
    // Recorded from here: the window's first input (its size) comes as it opens.
    std::optional<RunRecording> recording;
    if (!options.record.empty()) recording.emplace(scene, runner, run, "islet play", true, options.record);
    int code = window::RunWindow(scene, settings);
    // Finish stands before the test of code, so the recording is completed even when the window
    // failed. Its own failure only turns a 0 into 1 and never hides an earlier code.
    if (recording && !recording->Finish(WriteSnapshot(scene)) && code == 0) code = 1;
    if (status) status->Summary();
    if (options.frames > 0) std::printf("sounds: %s\n", cues.Played().empty() ? "none" : cues.Played().c_str());
    return code;
}

// Declares the options and returns the action that main runs after parsing. CLI11 keeps references
// to the fields, so they live in a shared object: the returned lambda holds it after this function
// has ended.
std::function<int()> AddPlayVerb(CLI::App& verb) {
    auto options = std::make_shared<PlayOptions>();
    verb.add_option("--game", options->game, "The game to play: main, grid, runner or softbody")->capture_default_str();
    verb.add_option("--prefs", options->prefs, "The save file, or :memory: for a save that lives for one run");
    verb.add_option("--size", options->size, "Window size in pixels, WIDTHxHEIGHT")->capture_default_str();
    verb.add_option("--frames", options->frames,
                    "Run this many frames at a fixed 1/60 s, then stop and print frame times")
        ->check(WholeNumber(1, kMaxWindowFrames));
    verb.add_option("--screenshot", options->screenshot, "Write a PNG of the last frame (with --frames)");
    verb.add_option("--click", options->clicks,
                    "A left click at FRAME:X:Y, in pixels from the window's bottom left as the game's pointer counts "
                    "them (repeatable)")
        ->allow_extra_args(false);
    // The check reads the text before it is converted, so 4294967296 is refused instead of
    // becoming 0.
    verb.add_option("--seed", options->seed,
                    "Seed of the random numbers (default: from the clock; 1 with --frames or --headless)")
        ->check(WholeNumber(0, UINT32_MAX));
    CLI::Option* gles = verb.add_flag(
        "--gles", options->gles,
        "Draw on OpenGL ES 3.0 or not at all (default: ES where the machine offers it, desktop OpenGL 3.3 otherwise)");
    verb.add_flag("--desktop-gl", options->desktopGl, "Draw on desktop OpenGL 3.3 core or not at all")->excludes(gles);
    verb.add_flag("--headless", options->headless, "No window: run the game and print a status line now and then");
    verb.add_option("--seconds", options->seconds, "With --headless: simulated seconds to run")
        ->check(Number(0, kMaxSeconds, true))
        ->capture_default_str();
    verb.add_option("--status-every", options->statusEvery, "With --headless: simulated seconds between status lines")
        ->check(Number(0, kMaxSeconds, true))
        ->capture_default_str();
    auto* autoplay = verb.add_flag("--autoplay", options->autoplay,
                                   "The autoplayer plays the game in the window, with the joystick and taps a person "
                                   "has, so it can be watched (headless without --input it always plays)");
    verb.add_flag("--quiet", options->quiet, "No autoplay status lines or summary");
    auto* input = verb.add_option("--input", options->input,
                                  "An input script to play (as islet run's), in the window too; headless without one "
                                  "the autoplayer plays, continuing a stored game or starting a new one");
    // Declared on one side only; CLI11 applies an exclusion in both directions.
    autoplay->excludes(input);
    verb.add_option("--record", options->record,
                    "Record every frame's input, the start and the final snapshot to this file, for islet replay");
    return [options] { return Play(*options); };
}

VerbRegistration playVerb("play", "Play a game in a window (or --headless)", &AddPlayVerb);

}  // namespace
}  // namespace islet::app
