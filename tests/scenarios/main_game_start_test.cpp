/*
 * Checks the start of the main game from outside: each test runs the islet program through
 * IsletRun and judges it by exit code and final snapshot. Taps and development calls come from
 * short YAML scripts timed in seconds. Tests about a game to continue make several runs on one
 * IsletRun, whose store file carries the gold from run to run, so the order of those runs matters.
 */
#include <gtest/gtest.h>

#include "tests/scenarios/islet_run.h"

namespace islet::scenarios {
namespace {

constexpr const char* goldCounter = "/Hud/GoldCounter/Text";
constexpr const char* continueButton = "/Canvas/ContinueButton";

// The fallback texts can never equal an amount of gold, and they tell a missing label from a label
// without text when a check fails.
std::string GoldShown(const Json& snapshot) {
    const Json* label = FindFields(snapshot, goldCounter, "TextLabel");
    return label ? label->value("text", "<no text>") : "<no gold counter>";
}

// A missing snapshot is null rather than an object and gives -1, which matches neither the menu
// (0) nor the game scene (1).
int SceneIndex(const Json& snapshot) { return snapshot.is_object() ? snapshot["scene"].value("index", -1) : -1; }

TEST(MainGameStart, TheMenuComesFirstAndOffersNoContinueOnAnEmptyStore) {
    IsletRun run("menu");
    // No scene option and no script: the program picks its own first scene, which has to be the
    // menu.
    RunResult result = run.Run("main", 0.5);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(SceneIndex(result.snapshot), 0);
    EXPECT_NE(FindObject(result.snapshot, "/Canvas/Title"), nullptr);
    EXPECT_NE(FindObject(result.snapshot, "/Canvas/NewGameButton"), nullptr);
    const Json* button = FindFields(result.snapshot, continueButton, "Button");
    ASSERT_NE(button, nullptr) << result.output;
    EXPECT_EQ((*button)["interactable"], false);
}

TEST(MainGameStart, NewGameReachesTheGameSceneWithNoGold) {
    IsletRun run("newgame");
    // The tap at 0.5 s leaves a second of the 1.5 s run for the scene change before the final
    // snapshot.
    RunResult result = run.Run("main", 1.5, "- at: 0.5\n  tap: /Canvas/NewGameButton\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(SceneIndex(result.snapshot), 1);
    EXPECT_EQ(GoldShown(result.snapshot), "0");
    int score = 0;
    EXPECT_FALSE(StoredInt(result.snapshot, "Score", score)) << "no gold changed yet";
}

// The gold is followed through one store: 123 is written by the first run, shown by the second and
// raised to 623 by the third.
TEST(MainGameStart, ContinueShowsTheStoredGoldAndDebugGoldIsStored) {
    IsletRun run("continue");
    // First run, straight into the game scene (script paths name objects of the first scene):
    // a development call sets the gold to 123.
    RunResult first = run.Run("main", 1.0,
                              "- at: 0.5\n  call: {path: /Hud/Ledger, component: ScoreHandler, op: AddGold, arg: 123}\n",
                              "--scene 1");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    int score = 0;
    ASSERT_TRUE(StoredInt(first.snapshot, "Score", score)) << first.output;
    EXPECT_EQ(score, 123);

    // Second run on the same store: the menu offers continue, which shows 123.
    RunResult second = run.Run("main", 1.5, "- at: 0.5\n  tap: /Canvas/ContinueButton\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(SceneIndex(second.snapshot), 1);
    EXPECT_EQ(GoldShown(second.snapshot), "123");

    // Third run in the game scene: the development control adds 500 and stores it.
    RunResult third = run.Run("main", 1.0,
                              "- at: 0.5\n  call: {path: /GameManager, component: GameManager, op: AddGoldDebug}\n",
                              "--scene 1");
    ASSERT_EQ(third.exitCode, 0) << third.output;
    EXPECT_EQ(GoldShown(third.snapshot), "623");
    // score still holds 123 from the first run, so the lookup must succeed before the value says
    // anything about this run.
    ASSERT_TRUE(StoredInt(third.snapshot, "Score", score));
    EXPECT_EQ(score, 623);
}

// Adding 0 gold is expected to leave a Score entry behind, so the menu has to go by the entry
// being there and not by its value: with a test for more than zero, continue would stay off.
TEST(MainGameStart, AStoredZeroStillCountsAsAGameToContinue) {
    IsletRun run("zero");
    RunResult first = run.Run("main", 1.0,
                              "- at: 0.5\n  call: {path: /Hud/Ledger, component: ScoreHandler, op: AddGold, arg: 0}\n",
                              "--scene 1");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // The exit code is not checked here; a run that leaves no snapshot shows up as a missing
    // button below, with the program's output as the message.
    RunResult menu = run.Run("main", 0.5);
    const Json* button = FindFields(menu.snapshot, continueButton, "Button");
    ASSERT_NE(button, nullptr) << menu.output;
    EXPECT_EQ((*button)["interactable"], true);
}

}  // namespace
}  // namespace islet::scenarios
