// Replays and the game's determinism across processes: a four-minute game
// recorded by `islet run --record` plays again in `islet replay` to the same
// final snapshot, byte for byte, and so does an autoplayed game of three
// minutes; the same scripted game in two processes
// ends byte-identically; a recording that no longer fits names where it
// first parts from the game.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/scenarios/islet_run.h"
#include "tests/support/replay_seal.h"

namespace islet::scenarios {
namespace {

namespace fs = std::filesystem;

const char* const kLongGame = "tests/data/replay_long_game.yaml";

bool Has(const RunResult& run, const std::string& text) {
    return run.output.find(text) != std::string::npos;
}

using islet::testing::Resealed;

class ReplayTest : public ::testing::Test {
protected:
    IsletRun scratch{"replay"};
    fs::path At(const std::string& name) const { return scratch.folder() / name; }

    // The long game on a store for one run, recorded and snapshotted.
    RunResult RecordLongGame(const std::string& tag) {
        return RunIslet("run --game main --seconds 240 --prefs :memory: --input " + std::string(kLongGame) +
                        " --snapshot " + Quote(At(tag + ".json").string()) + " --record " +
                        Quote(At(tag + ".replay").string()));
    }
};

TEST_F(ReplayTest, AFourMinuteGameReplaysToTheSameSnapshotAndRunsTheSameInAnotherProcess) {
    RunResult first = RecordLongGame("first");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    RunResult second = RecordLongGame("second");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const std::string snapshot = ReadBytes(At("first.json"));
    ASSERT_GT(snapshot.size(), 1000u);
    EXPECT_TRUE(ReadBytes(At("second.json")) == snapshot) << "two processes played the same game differently";
    // Recording changes nothing of the game: the same script unrecorded ends the same.
    RunResult plain = RunIslet("run --game main --seconds 240 --prefs :memory: --input " + std::string(kLongGame) +
                               " --snapshot " + Quote(At("plain.json").string()));
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_TRUE(ReadBytes(At("plain.json")) == snapshot) << "recording changed the game";

    RunResult replay =
        RunIslet("replay " + Quote(At("first.replay").string()) + " --snapshot " + Quote(At("replayed.json").string()));
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_TRUE(Has(replay, "islet replay: 14400 frames of main from scene 0, seed 1, recorded by islet run"))
        << replay.output;
    EXPECT_TRUE(Has(replay, "the final snapshot is byte-identical to the recorded one")) << replay.output;
    EXPECT_TRUE(ReadBytes(At("replayed.json")) == snapshot);
    // The game in the snapshot is a game: the script bought tiles and went through nights.
    Json state = Json::parse(snapshot);
    EXPECT_EQ(Stored(state, "FirstTurretUnlocked"), 1);
    EXPECT_EQ(Stored(state, "MapTile12"), 12);
}

// The autoplayer decides from what the screen shows each frame, so its game is only as repeatable as the
// whole program: the replay, without the autoplayer, must reach the same state.
TEST_F(ReplayTest, AnAutoplayedGameReplaysToTheSameSnapshot) {
    RunResult played = RunIslet("run --game main --autoplay --quiet --seconds 180 --prefs :memory: --snapshot " +
                                Quote(At("autoplayed.json").string()) + " --record " +
                                Quote(At("autoplayed.replay").string()));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::string snapshot = ReadBytes(At("autoplayed.json"));
    Json state = Json::parse(snapshot);
    EXPECT_EQ(Stored(state, "FirstTurretUnlocked"), 1) << "the autoplayer got past the first turret";

    RunResult replay = RunIslet("replay " + Quote(At("autoplayed.replay").string()) + " --snapshot " +
                                Quote(At("replayed.json").string()));
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_TRUE(Has(replay, "the final snapshot is byte-identical to the recorded one")) << replay.output;
    EXPECT_TRUE(ReadBytes(At("replayed.json")) == snapshot);
}

TEST_F(ReplayTest, AReplayThatPartsFromTheGameSaysWhereFirst) {
    RunResult first = RecordLongGame("first");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    std::string bytes = ReadBytes(At("first.replay"));
    std::string body = bytes.substr(0, bytes.rfind("checksum "));
    // The New game tap goes: the game stays on its menu.
    std::size_t tap = body.find("[\"tap\",\"/Canvas/NewGameButton\",\"input script\"]");
    ASSERT_NE(tap, std::string::npos);
    body.replace(tap, std::string("[\"tap\",\"/Canvas/NewGameButton\",\"input script\"]").size(), "[\"press\",\"Z\"]");
    std::ofstream(At("changed.replay"), std::ios::binary) << Resealed(body);

    RunResult replay = RunIslet("replay " + Quote(At("changed.replay").string()) + " --expected " +
                                Quote(At("expected.json").string()));
    EXPECT_EQ(replay.exitCode, 1) << replay.output;
    EXPECT_TRUE(Has(replay, "the final snapshot differs from the recorded one; the first difference:\n  scene: "))
        << replay.output;
    EXPECT_TRUE(ReadBytes(At("expected.json")) == ReadBytes(At("first.json")));
}

TEST_F(ReplayTest, AReplayStartsFromTheStoreTheRecordingStartedFromNotTheStoreOnDisk) {
    IsletRun run("replay_store");
    // A first session leaves progress in the store; the recorded one continues it.
    RunResult earlier = run.Run("main", 25, ReadBytes(fs::path(ISLET_SOURCE_DIR) / "scripts/demo_main.yaml"));
    ASSERT_EQ(earlier.exitCode, 0) << earlier.output;
    ASSERT_GT(Stored(earlier.snapshot, "SlimesInFarm1"), 0);
    const std::string continued =
        "- {at: 1.0, tap: /Canvas/ContinueButton}\n- {at: 3.0, walk_to: [0, 2.5], radius: 0.1}\n";
    RunResult recorded = run.Run("main", 10, continued, "--record " + Quote(At("continued.replay").string()));
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    // The store on disk moves on (and could be gone); the replay keeps its own copy of how it began.
    RunResult later = run.Run("main", 5, "- {at: 1.0, tap: /Canvas/NewGameButton}\n");
    ASSERT_EQ(later.exitCode, 0) << later.output;

    RunResult replay = RunIslet("replay " + Quote(At("continued.replay").string()));
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_TRUE(Has(replay, "byte-identical")) << replay.output;
}

TEST_F(ReplayTest, AReplayOfChangedContentSaysTheContentChanged) {
    // A copy of the game whose menu title is edited after the recording.
    const fs::path game = At("game");
    fs::copy(fs::path(ISLET_SOURCE_DIR) / "content/main", game, fs::copy_options::recursive);
    RunResult recorded = RunIslet("run --game " + Quote(game.string()) + " --frames 30 --prefs :memory: --record " +
                                  Quote(At("menu.replay").string()));
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    std::string menu = ReadBytes(game / "menu.yaml");
    ASSERT_NE(menu.find("text: Slime Island"), std::string::npos);
    menu.replace(menu.find("text: Slime Island"), 18, "text: Slime Isle");
    std::ofstream(game / "menu.yaml", std::ios::binary) << menu;

    RunResult replay = RunIslet("replay " + Quote(At("menu.replay").string()));
    EXPECT_EQ(replay.exitCode, 1) << replay.output;
    EXPECT_TRUE(Has(replay, R"(TextLabel.text: expected "Slime Island", got "Slime Isle")")) << replay.output;
    EXPECT_TRUE(Has(replay, "the game's content has changed since the recording")) << replay.output;
}

TEST_F(ReplayTest, FilesThatAreNoRecordingAreRefused) {
    std::ofstream(At("snapshot.json")) << "{\"time\":1}\n";
    struct Case {
        std::string args;
        int exitCode;
        std::string says;
    } cases[] = {
        {"replay " + Quote(At("snapshot.json").string()), 2, "not an islet replay"},
        {"replay " + Quote(At("missing.replay").string()), 2, "cannot read"},
        {"run --game main --frames 2 --prefs :memory: --record " + Quote(At("no/such/folder/x.replay").string()), 2,
         "no such folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult run = RunIslet(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_TRUE(Has(run, c.says)) << run.output;
    }
}

}  // namespace
}  // namespace islet::scenarios
