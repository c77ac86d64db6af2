/*
 * Checks that the floor's slime count, the jar and the stored progress stay in step while slimes
 * are caught. WalkTheFloor writes the timed script, one IsletRun plays it, and the test then reads
 * the snapshot files in time order, carrying the last seen catch count from one to the next. The
 * jar helpers return a value that cannot match when their component is absent, so a missing object
 * fails a check. The closing checks use the snapshot returned with the run's result.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/scenarios/islet_run.h"

namespace islet::scenarios {
namespace {

// A new game on the first floor: the player walks a loop across the floor while its four wild slimes
// wander, and takes a snapshot every half second.
constexpr int kSnapshots = 24;
// With 24 snapshots the last one falls at 1.0 + 0.5 * 23 = 12.5 s, inside the 13 s run. More
// snapshots or a wider spacing need a longer run as well.
constexpr double kFirstSnapshot = 1.0;
constexpr double kSnapshotEvery = 0.5;

std::string WalkTheFloor(const std::filesystem::path& folder) {
    std::ostringstream script;
    // Taken at 0.9 s, before the first walk order at 1.0, so it shows the floor before the player
    // sets off.
    script << "- {at: 0.9, snapshot: " << (folder / "placed.json").string() << "}\n"
           << "- {at: 1.0, walk_to: [-3, -3], radius: 0.4}\n"
           << "- {at: 5.0, walk_to: [-3, 3], radius: 0.4}\n"
           << "- {at: 9.0, walk_to: [3, 3], radius: 0.4}\n";
    for (int i = 0; i < kSnapshots; ++i)
        script << "- {at: " << kFirstSnapshot + kSnapshotEvery * i
               << ", snapshot: " << (folder / ("s" + std::to_string(i) + ".json")).string() << "}\n";
    return script.str();
}

int WildSlimes(const Json& snapshot) {
    int n = 0;
    for (const Json& o : snapshot["objects"])
        for (const Json& c : o["components"])
            if (c["type"] == "SlimeMovement") ++n;
    return n;
}

std::string JarCounter(const Json& snapshot) {
    const Json* label = FindFields(snapshot, "/Hud/JarCounter/Text", "TextLabel");
    return label ? (*label)["text"].get<std::string>() : "(no label)";
}

// Without the component this is -1, which fails the test's check that the count never drops below
// the last one seen, 0 at the start.
int JarCount(const Json& snapshot) {
    const Json* jar = FindFields(snapshot, "/Player", "SlimePickUpHandler");
    return jar ? (*jar)["slimeCount"].get<int>() : -1;
}

TEST(CatchSlimes, ThePlayerWalksTheFirstFloorAndCatchesSlimesOneAtATime) {
    IsletRun run("catch");
    RunResult result = run.Run("main", 13, WalkTheFloor(run.folder()), "--scene 1 --seed 1");
    ASSERT_EQ(result.exitCode, 0) << result.output;

    Json placed = ReadSnapshot(run.folder() / "placed.json");
    ASSERT_FALSE(placed.is_null()) << result.output;
    EXPECT_EQ(WildSlimes(placed), 4) << "the start floor's four slimes";
    EXPECT_EQ(JarCounter(placed), "0/4");
    const Json* floor = FindFields(placed, "/StartFloor", "SlimeSpawnHandler");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ((*floor)["slimesSpawned"], 4) << "every slime lies on the floor";
    for (const Json& o : placed["objects"])
        if (o["name"] == "WildSlime") {
            EXPECT_GE(o["position"][0].get<double>(), -4.0);
            EXPECT_LE(o["position"][0].get<double>(), 4.0);
            EXPECT_GE(o["position"][2].get<double>(), -4.0);
            EXPECT_LE(o["position"][2].get<double>(), 4.0);
        }

    // Only one slime is in flight at a time, so the count goes up one by one and every catch is seen.
    int caught = 0;
    for (int i = 0; i < kSnapshots; ++i) {
        SCOPED_TRACE("snapshot at " + std::to_string(kFirstSnapshot + kSnapshotEvery * i) + " s");
        Json s = ReadSnapshot(run.folder() / ("s" + std::to_string(i) + ".json"));
        ASSERT_FALSE(s.is_null());
        // Hops never lift a slime off the floor's count; only a slime in flight to the nozzle may leave it.
        const Json* spawner = FindFields(s, "/StartFloor", "SlimeSpawnHandler");
        const Json* lock = FindFields(s, "/Player", "SlimePickUpHandler");
        ASSERT_TRUE(spawner && lock);
        // While the pick-up is in use, one slime may have left the floor's count and still exist:
        // 3 lying with 4 in the scene is allowed, 2 is not. With the pick-up idle both numbers
        // must agree.
        int lying = (*spawner)["slimesSpawned"].get<int>();
        if ((*lock)["inUse"] == true)
            EXPECT_GE(lying, WildSlimes(s) - 1);
        else
            EXPECT_EQ(lying, WildSlimes(s));
        int count = JarCount(s);
        ASSERT_GE(count, caught);
        // Half a second may bring one catch at most: after 1, the next snapshot may show 1 or 2,
        // but not 3.
        ASSERT_LE(count, caught + 1);
        // The checks below run only on the snapshot that first shows a new catch.
        if (count == caught) continue;
        caught = count;
        EXPECT_EQ(JarCounter(s), std::to_string(caught) + "/4");
        int stored = -1;
        EXPECT_TRUE(StoredInt(s, "SlimeCount", stored));
        EXPECT_EQ(stored, caught);
        EXPECT_EQ(WildSlimes(s), 4 - caught) << "a caught slime is gone from the floor";
        const Json* jar = FindFields(s, "/Player", "SlimePickUpHandler");
        EXPECT_EQ((*jar)["slimeMaterials"].size(), static_cast<std::size_t>(caught));
    }
    EXPECT_GE(caught, 2) << "two slimes in the jar";

    const Json* player = FindObject(result.snapshot, "/Player");
    ASSERT_NE(player, nullptr);
    // The loop visits both x = -3 and x = 3, so the distance from the middle is compared without
    // its sign.
    EXPECT_GT(std::abs((*player)["position"][0].get<double>()), 1.0) << "the player walked";
    const Json* jar = FindFields(result.snapshot, "/Player", "SlimePickUpHandler");
    const Json* controller = FindFields(result.snapshot, "/Player", "Player");
    ASSERT_TRUE(jar && controller);
    // The run can end in the middle of a catch, so walking speed and vacuuming are compared only
    // when the pick-up is idle.
    if ((*jar)["inUse"] == false) {
        EXPECT_EQ((*controller)["moveForce"], 5) << "the player walks at full speed again after a catch";
        EXPECT_EQ((*controller)["isVacuuming"], false);
    }
    EXPECT_EQ(result.output.find("no free point"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace islet::scenarios
