// `islet play`: the game in a window (SDL2, OpenGL 3.3, Dear ImGui), or with
// --headless the same game without one, printing a status line every few
// simulated seconds, optionally played by an input script (as `islet run`'s).

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "apps/islet/game_runner.h"
#include "apps/islet/script_file.h"
#include "apps/islet/verb.h"
#include "apps/islet/window/alloc_count.h"
#include "apps/islet/window/play_session.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"

namespace islet::app {
namespace {

// The command line as parsed. Zero frames means --frames was not given, and seed is optional
// because every number, 0 included, is a valid seed.
struct PlayOptions {
    std::string game = "main";
    std::string prefs;
    std::string size = "540x960";
    int frames = 0;
    std::string screenshot;
    bool headless = false;
    double seconds = 60;
    double statusEvery = 5;
    std::string input;
    std::vector<std::string> clicks;
    std::optional<std::uint32_t> seed;
};

bool ParseSize(const std::string& text, int& width, int& height) {
    char x = 0;
    char rest = 0;
    // The last %c is there to catch trailing text: 540x960 converts three items and passes,
    // 540x960p converts four and 540 only one, so both fail. Width and height may already be
    // overwritten when this returns false.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    return width >= 64 && height >= 64 && width <= 8192 && height <= 8192;
}

bool ParseClick(const std::string& text, window::ScriptedClick& click) {
    char rest = 0;
    // Uses the same trailing-character test as ParseSize. 10:100:200.5 is frame 10 at x 100, y
    // 200.5; frames count from 1, so 0:5:5 is refused, as are negative coordinates. A position
    // beyond the window size is not checked here.
    if (std::sscanf(text.c_str(), "%d:%f:%f%c", &click.frame, &click.x, &click.y, &rest) != 3) return false;
    return click.frame >= 1 && click.x >= 0 && click.y >= 0;
}

// Reads the store attached to the scene, so GameRunner::Open must have succeeded first. The gold
// and jar figures are the stored keys Score and SlimeCount.
void PrintStatus(Scene& scene) {
    PreferenceStore& store = Prefs::Of(scene);
    std::printf("t=%6.1f s  frame %6lld  scene %d %s  objects %zu  gold %d  jar %d\n", scene.time.time,
                static_cast<long long>(scene.time.frameCount), scene.buildIndex(), scene.sceneName().c_str(),
                scene.objectCount(), store.GetInt("Score"), store.GetInt("SlimeCount"));
    // Output to a pipe or file is block-buffered, so without the flush status lines would arrive
    // late and in clumps.
    std::fflush(stdout);
}

int RunHeadless(Scene& scene, GameRunner& runner, const PlayOptions& options) {
    std::optional<InputScript> script;
    if (!options.input.empty()) {
        script = ReadScriptFile(options.input, "play");
        // The script is matched against scene index 0 because Play leaves startScene at its
        // default.
        if (!script || !ScriptFitsTheGame(*script, scene, runner.game(), 0, "play")) return 2;
    }
    // Without --input an empty script is played, so the loop needs no separate branch. The null
    // third argument is where the run verb passes its snapshot writer.
    InputScriptPlayer player(scene, script ? std::move(*script) : InputScript{}, nullptr);
    double nextStatus = 0;
    // Time grows by small floating-point steps, so the 1e-9 tolerance keeps a sum that lands a
    // hair short of the limit from costing an extra frame. The status test below uses the same
    // margin.
    while (scene.time.time < options.seconds - 1e-9) {
        player.BeforeFrame(runner.frameTime());
        runner.Frame();
        player.AfterFrame();
        // nextStatus starts at 0, so the first line follows the first frame; with the default
        // interval of 5 the next ones come at about 5, 10 and 15 seconds. At most one line is
        // printed per frame, even if the interval is shorter than a frame.
        if (scene.time.time + 1e-9 >= nextStatus) {
            PrintStatus(scene);
            nextStatus += options.statusEvery;
        }
    }
    PrintStatus(scene);
    return 0;
}

// Validates the options that need no game first, so a mistyped size or click is reported before
// any content is read or a store opened. After that both modes share the same Open and part only
// at the end.
int Play(const PlayOptions& options) {
    window::PlaySettings settings;
    if (!ParseSize(options.size, settings.width, settings.height)) {
        std::fprintf(stderr, "islet play: --size wants WIDTHxHEIGHT between 64 and 8192, not '%s'\n",
                     options.size.c_str());
        return 2;
    }
    if (!options.input.empty() && !options.headless) {
        std::fprintf(stderr, "islet play: --input plays a script with --headless only\n");
        return 2;
    }
    // The picture is taken of the last frame, and only a run with a frame limit has a known last
    // frame.
    if (!options.screenshot.empty() && options.frames <= 0) {
        std::fprintf(stderr, "islet play: --screenshot needs --frames N\n");
        return 2;
    }
    for (const std::string& text : options.clicks) {
        window::ScriptedClick click;
        if (!ParseClick(text, click)) {
            std::fprintf(stderr, "islet play: --click wants FRAME:X:Y (window pixels from the top left), not '%s'\n",
                         text.c_str());
            return 2;
        }
        settings.clicks.push_back(click);
    }
    Scene scene;
    // The runner keeps a reference to the scene, so the scene is declared first and destroyed
    // last.
    GameRunner runner(scene);
    GameRunSettings run;
    run.game = options.game;
    run.prefs = options.prefs;
    // A window that nobody scripts plays a different game each time; checked and headless runs repeat exactly.
    bool repeatable = options.headless || options.frames > 0;
    // An explicit --seed wins in every mode. Otherwise headless and frame-limited runs use 1, and
    // an open-ended window takes the low 32 bits of the steady clock's count.
    run.seed = options.seed ? *options.seed
                            : repeatable ? 1u
                                         : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    run.echoLog = true;
    if (int code = runner.Open(run)) return code;
    if (options.headless) return RunHeadless(scene, runner, options);
    settings.title = "islet: " + options.game;
    settings.frames = options.frames;
    settings.screenshot = options.screenshot;
    settings.allocationCount = &window::AllocationCount;
    return window::RunWindow(scene, settings);
}

std::function<int()> AddPlayVerb(CLI::App& verb) {
    // CLI11 keeps references to these fields and fills them during parsing, after this function
    // has returned, so the returned function holds a share of the struct.
    auto options = std::make_shared<PlayOptions>();
    verb.add_option("--game", options->game, "The game to play: main, grid, runner or softbody")->capture_default_str();
    verb.add_option("--prefs", options->prefs, "The save file, or :memory: for a save that lives for one run");
    verb.add_option("--size", options->size, "Window size in pixels, WIDTHxHEIGHT")->capture_default_str();
    verb.add_option("--frames", options->frames, "Run this many frames at a fixed 1/60 s, then stop and print frame times")
        ->check(CLI::PositiveNumber);
    verb.add_option("--screenshot", options->screenshot, "Write a PNG of the last frame (with --frames)");
    verb.add_option("--click", options->clicks, "A left click at FRAME:X:Y, window pixels from the top left (repeatable)")
        ->allow_extra_args(false);
    verb.add_option("--seed", options->seed, "Seed of the random numbers (default: from the clock; 1 with --frames or --headless)");
    verb.add_flag("--headless", options->headless, "No window: run the game and print a status line now and then");
    verb.add_option("--seconds", options->seconds, "With --headless: simulated seconds to run")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    verb.add_option("--status-every", options->statusEvery, "With --headless: simulated seconds between status lines")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    verb.add_option("--input", options->input, "With --headless: an input script to play (as islet run's)");
    return [options] { return Play(*options); };
}

VerbRegistration playVerb("play", "Play a game in a window (or --headless)", &AddPlayVerb);

}  // namespace
}  // namespace islet::app
