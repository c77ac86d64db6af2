#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/scenarios/islet_run.h"

namespace islet::scenarios {
namespace {

// The arrow keys steer the block over the first gem and into the soft cube; the new-ground button is
// pressed once the gem's slimes have turned into gold.
std::string DriveIntoEverything(const std::string& midSnapshot) {
    return R"(- {at: 1.0, hold: Left}
- {at: 1.375, release: Left}
- {at: 1.4, hold: Up}
- {at: 2.4, release: Up}
- {at: 2.5, hold: Left}
- {at: 3.5, release: Left}
- {at: 3.6, snapshot: )" +
           midSnapshot + R"(}
- {at: 4.0, tap: /Hud/NextTerrain}
)";
}

double At(const Json& object, int axis) {
    return object["position"][axis].get<double>();
}

int CountNamed(const Json& snapshot, const std::string& name) {
    int count = 0;
    for (const Json& object : snapshot["objects"]) count += object["name"] == name;
    return count;
}

int CountLog(const Json& snapshot, const std::string& text) {
    int count = 0;
    for (const Json& line : snapshot["log"]) count += line["text"] == text;
    return count;
}

TEST(SoftbodyPlayground, SoftBodiesTheRopeAndTheWavesMoveAndTheArrowKeysDriveTheBlockIntoThem) {
    IsletRun run("softbody");
    RunResult result = run.Run("softbody", 60, DriveIntoEverything((run.folder() / "mid.json").string()));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const Json& end = result.snapshot;

    std::ifstream midFile(run.folder() / "mid.json");
    ASSERT_TRUE(midFile.good()) << result.output;
    Json mid = Json::parse(midFile);
    const Json* player = FindObject(mid, "/Player");
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR(At(*player, 0), -5.5, 0.1) << "left, up, then left again at 4 units a second";
    EXPECT_NEAR(At(*player, 2), 0.0, 0.1);

    // The cube's 16 springs and the star's 6 are drawn where they were built.
    EXPECT_EQ(CountNamed(end, "SpringLine"), 22);
    const Json* corner = FindObject(end, "/SoftCube/A");
    const Json* cornerTop = FindObject(end, "/SoftCube/G");
    ASSERT_TRUE(corner && cornerTop);
    EXPECT_LT(At(*corner, 1), 1.0) << "the cube fell onto the ground";
    EXPECT_GT(At(*cornerTop, 1) - At(*corner, 1), 0.8) << "and keeps its height";
    EXPECT_GT(At(*corner, 2), 0.5) << "the block pushed it back";
    const Json* starCentre = FindObject(end, "/SoftStar/Root");
    ASSERT_NE(starCentre, nullptr);
    EXPECT_GT(At(*starCentre, 1), 0.4) << "the star's centre rests on its points";
    ASSERT_NE(FindFields(end, "/SoftStar/Root", "PhysicsBody"), nullptr);

    // The rope hangs from the left post to the sliding right one.
    const Json* bridge = FindFields(end, "/RopeBridge", "RopeBridge");
    const Json* line = FindFields(end, "/RopeBridge", "LineRenderer");
    const Json* post = FindObject(end, "/RightPost");
    ASSERT_TRUE(bridge && line && post);
    const Json& segments = (*bridge)["ropeSegments"];
    ASSERT_EQ(segments.size(), 35u);
    EXPECT_EQ((*line)["positions"].size(), 35u);
    EXPECT_GT(At(*post, 2), 6.0) << "the post slides";
    EXPECT_NEAR(segments[34]["posNow"][2].get<double>(), At(*post, 2), 0.1) << "the rope's end goes with it";
    EXPECT_LT(segments[17]["posNow"][1].get<double>(), 2.5) << "the middle sags below the 3.5 of the ends";
    const Json* flag = FindObject(end, "/RightPost/Flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_NEAR((*flag)["rotation"][2].get<double>(), 0.0, 1e-3) << "the flag keeps no roll";

    // Waves of 3 and 6 went out, the list looped and the first wave came again.
    EXPECT_EQ(CountLog(end, "Looping"), 1);
    EXPECT_GE(CountLog(end, "Spawning Wave :Enemy"), 10);
    EXPECT_EQ(FindObject(end, "/FallingCrate"), nullptr) << "the crate fell out of the world";

    // The gem paid a slime a frame for two seconds, the slimes turned into gold, and gold bought new ground.
    EXPECT_EQ(FindObject(end, "/Gem1"), nullptr);
    EXPECT_EQ(CountLog(end, "plusONe"), 121);
    const Json* score = FindFields(end, "/Hud/Score", "ScoreSystem");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ((*score)["slime"], 121);
    const Json* flowers = FindObject(end, "/FlowerPatch");
    const Json* sand = FindObject(end, "/SandPatch");
    ASSERT_TRUE(flowers && sand);
    EXPECT_EQ((*flowers)["active"], true);
    EXPECT_EQ((*sand)["active"], false);
}

}  // namespace
}  // namespace islet::scenarios
