#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "tests/scenarios/islet_run.h"

namespace islet::scenarios {
namespace {

const Json* Registry(const Json& snapshot) {
    return FindFields(snapshot, "/Level", "Crossroad");
}

// The runner waits its first second, then runs at 3 units a second; one frame's drag across half the
// headless screen (540 of 1080 pixels) asks for 15 units, eased by 3 x 1/60: 0.75 to the right, and the
// look-at point leads by the 15, held at the bounds of 2.
TEST(Runner, TheRunnerStartsAfterASecondAndADragSteersIt) {
    IsletRun run("runner_steer");
    const char* script = R"(
- {at: 0.5, snapshot: SNAP}
- {at: 2.0, pointer: {x: 0, y: 800, state: down}}
- {at: 2.01, pointer: {x: 540, y: 800, state: held}}
- {at: 2.1, pointer: {x: 540, y: 800, state: up}}
)";
    std::string early = (run.folder() / "early.json").string();
    std::string text = script;
    text.replace(text.find("SNAP"), 4, early);
    RunResult played = run.Run("runner", 2.5, text);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const Json& end = played.snapshot;
    const Json* runner = FindObject(end, "/Runner");
    ASSERT_NE(runner, nullptr);
    EXPECT_NEAR((*runner)["position"][0].get<double>(), 0.75, 1e-3);
    EXPECT_GT((*runner)["position"][2].get<double>(), 2 + 3 * 1.4) << "ran since its first second";
    const Json* lead = FindObject(end, "/Runner/LookAt");
    ASSERT_NE(lead, nullptr);
    EXPECT_NEAR((*lead)["position"][0].get<double>(), 0.75, 1e-3) << "put at the runner's x on release";
    const Json* move = FindFields(end, "/Runner", "CharMove");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ((*move)["start"], true);
    EXPECT_EQ((*move)["MoveSpeedSide"], 3);
    const Json* track = FindObject(end, "/Track");
    ASSERT_NE(track, nullptr);
    for (const Json& line : end["log"]) EXPECT_EQ(line.value("level", ""), "info") << line.value("text", "");
}

// Every goal met at once: the track is cut after three children and the finish follows; the runner
// reaches the runway's end, drops onto the target below it (the first one multiplies the score), hits
// the end wall, the win screen shows, and its button loads the next level with the score set back and
// the fuel kept.
TEST(Runner, MeetingTheGoalLeadsToTheFinishTheWinScreenAndTheNextLevel) {
    IsletRun run("runner_finish");
    std::string script;
    for (int colour = 0; colour < 3; ++colour)
        for (int i = 0; i < 9; ++i)
            script += "- {at: 2, call: {path: /Level, component: GoalManager, op: ReportMatch, arg: " +
                      std::to_string(colour) + "}}\n";
    std::string won = (run.folder() / "won.json").string();
    script += "- {at: 1.9, call: {path: /Level, component: GoalManager, op: ResolveScore}}\n";
    script += "- {at: 40, snapshot: " + won + "}\n";
    script += "- {at: 40.5, tap: /Panel/WinScreen/NextButton}\n";
    RunResult played = run.Run("runner", 41.5, script);
    ASSERT_EQ(played.exitCode, 0) << played.output;

    std::ifstream wonFile(won);
    ASSERT_TRUE(wonFile.good()) << played.output;
    Json atWin = Json::parse(wonFile);
    EXPECT_TRUE(Active(atWin, "/Panel/WinScreen"));
    EXPECT_FALSE(Active(atWin, "/Panel/Goals")) << "the goals hide on the win screen";
    const Json* finish = FindObject(atWin, "/Track/FinishLine");
    ASSERT_NE(finish, nullptr) << "the finish went onto the track";
    const Json* gen = FindFields(atWin, "/Level", "GroundGen");
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ((*gen)["done"], true);
    EXPECT_EQ((*gen)["spawnedFinish"], true);
    const Json* registry = Registry(atWin);
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ((*registry)["multiplierFLag"], false) << "a target was reached";
    const Json* move = FindFields(atWin, "/Runner", "CharMove");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ((*move)["movespeed"], 0) << "stopped by the end wall";
    const Json* feet = FindObject(atWin, "/Runner/Feet");
    ASSERT_NE(feet, nullptr);
    EXPECT_LT((*feet)["position"][1].get<double>(), -1) << "fell where the runway ends";
    const double fuel = (*registry)["fuel"].get<double>();
    // The level's fuel gauge is on screen, following the run's score.
    EXPECT_EQ((*registry)["Fuel"], "/Panel/FuelGauge#FuelBar");
    const Json* gauge = FindFields(atWin, "/Panel/FuelGauge", "Slider");
    ASSERT_NE(gauge, nullptr) << "the level shows no fuel gauge";
    EXPECT_NEAR((*gauge)["value"].get<double>(), std::min((*registry)["score"].get<double>(), 150.0), 1.0);

    const Json& end = played.snapshot;
    EXPECT_EQ(end["scene"]["index"], 1);
    const Json* next = Registry(end);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ((*next)["score"], 0);
    EXPECT_EQ((*next)["fuel"].get<double>(), fuel) << "fuel outlives the level";
    EXPECT_EQ((*next)["multiplierFLag"], false) << "and so does the used multiplier";
    for (const Json& line : end["log"]) EXPECT_NE(line.value("level", ""), "error") << line.value("text", "");
}

}  // namespace
}  // namespace islet::scenarios
