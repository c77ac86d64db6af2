// `islet replay`: plays a recording of `islet run --record` or `islet play
// --record` again, frame for frame, from the store it started with (in a
// store that lives for the replay only), and checks that the final snapshot
// is byte-identical to the recorded one.
//
//   islet replay FILE [--snapshot FILE] [--expected FILE] [--log]
//
// Exit 0 when the snapshots match, 1 when they differ (the first difference
// on standard output), 2 for a file that is not a replay or is damaged, bad
// arguments, or a game that does not load.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "apps/islet/game_runner.h"
#include "apps/islet/replay_file.h"
#include "apps/islet/store_options.h"
#include "apps/islet/verb.h"
#include "apps/islet/window/play_session.h"
#include "engine/data/snapshot.h"
#include "engine/data/snapshot_diff.h"
#include "engine/input/input_record.h"

namespace islet::app {
namespace {

struct ReplayOptions {
    std::string file;
    std::string snapshot;  // the replayed snapshot, written here
    std::string expected;  // the recorded snapshot, written here
    bool echoLog = false;
};

bool WriteOrSay(const std::string& file, const std::string& text) {
    std::string error;
    if (WriteFileAtomically(file, text, error)) return true;
    std::fprintf(stderr, "islet replay: %s\n", error.c_str());
    return false;
}

int RunReplay(const ReplayOptions& options) {
    std::ifstream in(options.file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "islet replay: cannot read '%s'\n", options.file.c_str());
        return exitBadArguments;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::optional<Replay> replay = ReadReplay(bytes, error);
    if (!replay) {
        std::fprintf(stderr, "islet replay: %s: %s\n", options.file.c_str(), error.c_str());
        return exitBadArguments;
    }

    GameRunSettings settings;
    settings.game = replay->game;
    settings.startScene = replay->startScene;
    settings.seed = replay->seed;
    settings.frameTime = replay->frameTime;
    settings.prefs = ":memory:";
    settings.fillStore = &replay->store;
    settings.echoLog = options.echoLog;
    Scene scene;
    GameRunner runner(scene);
    if (int code = runner.Open(settings); code != 0) return code;
    bool sameContent = HashGameFolder(runner.gameFolder()) == replay->contentHash;
    if (replay->picksObjects) window::PickObjectsUnderClicks(scene);

    auto next = replay->inputs.begin();
    for (std::int64_t frame = 1; frame <= replay->frames; ++frame) {
        float dt = replay->frameTime;
        if (next != replay->inputs.end() && next->frame == frame) {
            ReplayCalls(scene, next->calls);
            dt = next->dt;
            ++next;
        }
        scene.RunFrame(dt);
    }
    if (replay->picksObjects) window::PickObjectsUnderClicks(scene, true);

    std::string snapshot = WriteSnapshot(scene);
    if (!options.snapshot.empty() && !WriteOrSay(options.snapshot, snapshot)) return 1;
    if (!options.expected.empty() && !WriteOrSay(options.expected, replay->snapshot)) return 1;
    std::optional<SnapshotDifference> difference = FirstDifference(replay->snapshot, snapshot);
    std::printf("islet replay: %lld frames of %s from scene %d, seed %u, recorded by %s\n",
                static_cast<long long>(replay->frames), replay->game.c_str(), replay->startScene, replay->seed,
                replay->recordedBy.c_str());
    if (!difference) {
        std::printf("islet replay: the final snapshot is byte-identical to the recorded one\n");
        return 0;
    }
    std::printf("islet replay: the final snapshot differs from the recorded one; the first difference:\n  %s\n",
                Describe(*difference).c_str());
    if (!sameContent)
        std::printf("islet replay: the game's content has changed since the recording (its files differ)\n");
    return 1;
}

std::function<int()> AddReplayVerb(CLI::App& verb) {
    auto options = std::make_shared<ReplayOptions>();
    verb.add_option("file", options->file, "A recording made with islet run --record or islet play --record")
        ->required();
    verb.add_option("--snapshot", options->snapshot, "Write the replayed final snapshot (JSON) to this file");
    verb.add_option("--expected", options->expected, "Write the recorded final snapshot (JSON) to this file");
    verb.add_flag("--log", options->echoLog, "Print log lines as they are written");
    return [options] { return RunReplay(*options); };
}

VerbRegistration replayVerb("replay", "Play a recorded run again and check it ends in the same snapshot",
                            &AddReplayVerb);

}  // namespace
}  // namespace islet::app
