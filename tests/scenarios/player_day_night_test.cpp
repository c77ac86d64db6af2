/*
 * Plays the game scene once for ten seconds with a timed input script, then checks two snapshots.
 * The one the script takes at 5 s shows the night: clock, announcement, lights and stored value.
 * The one written at the end shows where the walk led, where the camera stands and that day has
 * returned.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/scenarios/islet_run.h"

namespace islet::scenarios {
namespace {

// A walk across the first floor, then B (night) and A (day back), in the game scene. The jar is kept
// busy, so no wild slime caught on the way slows the walk.
std::string WalkAndSwitch(const std::string& nightSnapshot) {
    // The raw string is cut in two to insert the path, which lands in the YAML unquoted and so
    // must be readable as a plain value. The joystick points forward from 0.5 s and right from 1.0
    // s, and the zero at 1.5 s ends the walk. The line starts inside the string are YAML
    // indentation and must not be reformatted.
    return R"(- at: 0.1
  call: {path: /Player, component: SlimePickUpHandler, op: SetToUsing}
- at: 0.5
  joystick: [0, 1]
- at: 1.0
  joystick: [1, 0]
- at: 1.5
  joystick: [0, 0]
- at: 2.0
  key: B
- at: 5.0
  snapshot: )" + nightSnapshot + R"(
- at: 6.0
  key: A
)";
}

// Key B at 2 s leaves three seconds for the night to settle before its snapshot, and key A at 6 s
// leaves four for the day to return.
TEST(PlayerDayNight, TheJoystickWalksThePlayerTheCameraFollowsAndBAndASwitchTheClock) {
    IsletRun run("walk");
    RunResult result = run.Run("main", 10, WalkAndSwitch((run.folder() / "night.json").string()), "--scene 1");
    ASSERT_EQ(result.exitCode, 0) << result.output;

    const Json* player = FindObject(result.snapshot, "/Player");
    const Json* camera = FindObject(result.snapshot, "/Main Camera");
    ASSERT_TRUE(player && camera) << result.output;
    double px = (*player)["position"][0], py = (*player)["position"][1], pz = (*player)["position"][2];
    EXPECT_GT(pz, 1.0) << "walked forward";
    EXPECT_GT(px, 1.0) << "then right";
    EXPECT_NEAR(py, 0.02, 0.1) << "standing on the floor";
    // Forward is +z, so a camera behind the player has nearly the same x and a smaller z.
    double cx = (*camera)["position"][0], cz = (*camera)["position"][2];
    EXPECT_NEAR(cx, px, 0.5) << "the camera follows behind and above";
    EXPECT_LT(cz, pz);

    std::ifstream nightFile(run.folder() / "night.json");
    ASSERT_TRUE(nightFile.good()) << result.output;
    // Parses with exceptions on, unlike IsletRun::Run, so a damaged night snapshot fails the test
    // by throwing.
    Json night = Json::parse(nightFile);
    const Json* clock = FindFields(night, "/DayNightCycle", "DayNightCycle");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ((*clock)["isNight"], true);
    const Json* announcement = FindFields(night, "/Hud/Announcement", "TextLabel");
    ASSERT_NE(announcement, nullptr);
    EXPECT_EQ((*announcement)["text"], "NIGHTTIME");
    const Json* sun = FindFields(night, "/Sun", "Light");
    const Json* playerLight = FindFields(night, "/Player/PlayerLight", "Light");
    ASSERT_TRUE(sun && playerLight);
    // The two lights must cross over at night: the sun falls below 0.5 while the player's own
    // light rises above 1.0.
    EXPECT_LT((*sun)["intensity"].get<double>(), 0.5);
    EXPECT_GT((*playerLight)["intensity"].get<double>(), 1.0);
    int dayNight = 0;
    EXPECT_TRUE(StoredInt(night, "DayNight", dayNight));
    EXPECT_EQ(dayNight, 1);

    clock = FindFields(result.snapshot, "/DayNightCycle", "DayNightCycle");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ((*clock)["isNight"], false) << "key A brought the day back";
    bool reachedDay = false;
    // One matching line anywhere in the log is enough; |= keeps the hit when later lines differ.
    for (const Json& line : result.snapshot["log"]) reachedDay |= line.value("text", "") == "Reached day!";
    EXPECT_TRUE(reachedDay);
}

}  // namespace
}  // namespace islet::scenarios
