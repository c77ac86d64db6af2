/*
 * Plays the opening of the game through the real program and checks what the player sees against
 * what is stored. The first test runs a long script, then starts the program again through the
 * same IsletRun, so the second start must find the progress the first one left. Its gold figure is
 * carried from the first run to the second as the expected value. The other test sends the player
 * beyond the start floor in several directions and checks where it ends up.
 */
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/scenarios/islet_run.h"

namespace islet::scenarios {
namespace {

// The game's first minutes: catch two slimes, take the free tutorial farm,
// unload into it, let it earn, bump it again to collect, buy the tile to the
// right (which brings the free turret and the first night).
constexpr const char* kFirstMinutes = R"(
- {at: 1.0, chase: SlimeMovement, radius: 1.2}
- {at: 5.0, chase: SlimeMovement, radius: 1.2}
- {at: 9.0, walk_to: [0, 0.3], radius: 0.15}
- {at: 12.0, tap: /Hud/BuyPanel/BuyButton}
- {at: 12.5, walk_to: [0, 2.5], radius: 0.1}
- {at: 14.0, walk_to: [0, -1], radius: 0.2}
- {at: 72.0, walk_to: [0, 2.5], radius: 0.1}
- {at: 74.0, walk_to: [4.2, 0], radius: 0.2}
)";

const char* kTutorialFarm = "/Island/TutorialFarm/Farm";
const char* kRightTileFloor = "/Island/Tile_1_0/Floor";

// A missing label gives a text that names the path, so a failed comparison shows which object was
// not found.
std::string Text(const Json& snapshot, const std::string& path) {
    const Json* label = FindFields(snapshot, path, "TextLabel");
    return label ? label->value("text", "<no text>") : "<no label at " + path + ">";
}

TEST(CoreLoop, CatchFarmEarnAndBuyLandThenAStartOnTheSameStoreKeepsIt) {
    IsletRun run("core_loop");
    std::string caught = (run.folder() / "caught.json").string();
    // This snapshot line stands last in the script although its time is 8.5 s, so the test relies
    // on steps being taken by time and not by their place in the text. At 8.5 both chases are over
    // and the walk to the farm at 9.0 has not begun, so the jar is still full of what was caught.
    std::string script = std::string(kFirstMinutes) + "- {at: 8.5, snapshot: " + caught + "}\n";
    RunResult played = run.Run("main", 80, script, "--scene 1");
    ASSERT_EQ(played.exitCode, 0) << played.output;

    std::ifstream caughtFile(caught);
    // Checked before parsing, so a snapshot that was never written fails with the program's
    // output.
    ASSERT_TRUE(caughtFile.good()) << played.output;
    Json atCatch = Json::parse(caughtFile);
    EXPECT_EQ(Text(atCatch, "/Hud/JarCounter/Text"), "2/4") << "two slimes caught";
    EXPECT_EQ(Stored(atCatch, "SlimeCount"), 2);
    EXPECT_TRUE(Active(atCatch, "/Hud/Tutorial")) << "the tutorial's hint shows until the farm is bought";

    const Json& end = played.snapshot;
    // A line without a level reads as an empty string and fails too, so warnings and errors cannot
    // slip through.
    for (const Json& line : end["log"])
        EXPECT_EQ(line.value("level", ""), "info") << line.value("text", "");
    EXPECT_TRUE(Active(end, kTutorialFarm)) << "the tutorial farm was bought";
    EXPECT_FALSE(Active(end, "/Hud/Tutorial"));
    EXPECT_EQ(Stored(end, "SlimeFarm1"), 1);
    EXPECT_EQ(Text(end, "/Hud/JarCounter/Text"), "0/4") << "the jar went into the farm";
    EXPECT_EQ(Stored(end, "SlimeCount"), 0);
    EXPECT_TRUE(Active(end, kRightTileFloor)) << "the right tile was bought";
    EXPECT_EQ(Stored(end, "MapTile13"), 13);
    // The exact sum is not fixed here. It only has to be non-negative, match the counter on the
    // screen, and come back unchanged in the second run.
    int gold = Stored(end, "Score");
    EXPECT_GE(gold, 0);
    EXPECT_EQ(Text(end, "/Hud/GoldCounter/Text"), std::to_string(gold));
    EXPECT_TRUE(Active(end, "/Island/Tile_1_0/Floor/TurretSlot/Turret")) << "the first turret came free";
    EXPECT_EQ(Stored(end, "FirstTurretUnlocked"), 1);

    // The next start comes through the menu's continue button, as a player's would.
    RunResult again = run.Run("main", 2.0, "- {at: 0.5, tap: /Canvas/ContinueButton}\n");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    // Asserted first, because the paths below belong to the game scene and mean nothing if the
    // menu is still showing.
    ASSERT_EQ(again.snapshot["scene"].value("index", -1), 1) << again.output;
    EXPECT_TRUE(Active(again.snapshot, kRightTileFloor)) << "the tile is still owned";
    // The second run ends 1.5 s after the tap; gold earned or spent in that time would break this
    // equality.
    EXPECT_EQ(Text(again.snapshot, "/Hud/GoldCounter/Text"), std::to_string(gold)) << "the gold is kept";
    EXPECT_TRUE(Active(again.snapshot, kTutorialFarm));
    EXPECT_FALSE(Active(again.snapshot, "/Hud/Tutorial"));
    EXPECT_TRUE(Active(again.snapshot, "/Island/Tile_1_0/Floor/TurretSlot/Turret"));
    EXPECT_EQ(Stored(again.snapshot, "MapTile13"), 13) << "not rewritten";
}

TEST(CoreLoop, ThePlayerCannotWalkOffTheOwnedLand) {
    IsletRun run("land_ends");
    std::string script;
    // Every target has a coordinate of 9 or -9, well past the limit of 5 checked below, so an
    // unblocked player would break the bounds.
    const char* targets[] = {"[-9, 0]", "[9, 9]", "[0, -9]", "[-9, 9]"};
    for (int i = 0; i < 4; ++i) {
        script += "- {at: " + std::to_string(0.5 + 3 * i) + ", walk_to: " + targets[i] + ", radius: 0.2}\n";
        // Each walk gets 2.9 s, and its snapshot comes 0.1 s before the next order: the first
        // walks from 0.5 to 3.4, the second starts at 3.5. The last snapshot is at 12.4, inside
        // the 13 s run.
        script += "- {at: " + std::to_string(3.4 + 3 * i) + ", snapshot: " + (run.folder() / std::to_string(i)).string() + "}\n";
    }
    RunResult result = run.Run("main", 13, script, "--scene 1");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(targets[i]);
        std::ifstream file(run.folder() / std::to_string(i));
        ASSERT_TRUE(file.good());
        Json snapshot = Json::parse(file);
        const Json* player = FindObject(snapshot, "/Player");
        ASSERT_NE(player, nullptr);
        const Json& at = (*player)["position"];
        // The height tells standing from falling: a player who slipped over the edge could still
        // be within the x and z bounds.
        EXPECT_NEAR(at[1].get<double>(), 0.02, 0.1) << "still standing on the start floor";
        EXPECT_LE(std::abs(at[0].get<double>()), 5.0);
        EXPECT_LE(std::abs(at[2].get<double>()), 5.0);
    }
}

}  // namespace
}  // namespace islet::scenarios
