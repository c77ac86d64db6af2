/*
 * Plays one scripted game from start to respawn and judges it by the snapshots the script writes
 * on the way, plus the state at the end of the run. The script and the checks are tied by file
 * name: each snapshot step names a JSON file in the run's folder, and the test reads it back once
 * the run has ended. A second, short run on the same IsletRun then continues from the progress the
 * first one stored, so it has to come last.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/scenarios/islet_run.h"

namespace islet::scenarios {
namespace {

// A new game played to its first nights: 500 gold from the development call, the tutorial farm, the tile
// to the right (which brings the free first turret and the first night), standing by the turret while it
// shoots the night's enemies; then the two tiles below and the medbay on the second; then, at the next
// night (key B), standing on the start floor far from the turret until the enemies win, and the respawn.
std::string Script(const std::filesystem::path& folder) {
    auto at = [&](const char* name) { return (folder / name).string(); };
    // The raw string closes at each snapshot step to splice in a path and opens again right after
    // it. The step times carry meaning: bought.json is taken 0.1 s after the buy tap and
    // healed.json 0.9 s later, so the pair shows health before and after the medbay's work.
    return R"(
- {at: 0.3, call: {path: /Player, component: SlimePickUpHandler, op: SetToUsing}}
- {at: 0.5, call: {path: /GameManager, component: GameManager, op: AddGoldDebug}}
- {at: 1.0, walk_to: [0, 0.3], radius: 0.15}
- {at: 4.0, tap: /Hud/BuyPanel/BuyButton}
- {at: 4.5, walk_to: [0, -1], radius: 0.2}
- {at: 6.0, walk_to: [4.2, 0], radius: 0.2}
- {at: 9.5, snapshot: )" +
           at("night.json") + R"(}
- {at: 12.0, walk_to: [11, 1], radius: 0.2}
- {at: 30.0, snapshot: )" +
           at("dawn.json") + R"(}
- {at: 31.0, walk_to: [10, -4.4], radius: 0.2}
- {at: 36.0, walk_to: [5.6, -10], radius: 0.2}
- {at: 42.0, walk_to: [0, -11], radius: 0.3}
- {at: 46.0, tap: /Hud/BuyPanel/BuyButton}
- {at: 46.1, snapshot: )" +
           at("bought.json") + R"(}
- {at: 47.0, snapshot: )" +
           at("healed.json") + R"(}
- {at: 47.5, walk_to: [-2, 0], radius: 0.3}
- {at: 50.0, key: B}
- {at: 75.0, snapshot: )" +
           at("fallen.json") + R"(}
- {at: 76.0, tap: /Hud/RespawnPanel/RespawnButton}
- {at: 76.1, snapshot: )" +
           at("respawned.json") + R"(}
)";
}

// An object without a tag reads as an empty string and is not counted.
int Enemies(const Json& snapshot) {
    int count = 0;
    for (const Json& o : snapshot["objects"]) count += o.value("tag", "") == "Enemy" ? 1 : 0;
    return count;
}

// Matches the whole text, so a longer line that merely contains it does not count.
int LogCount(const Json& snapshot, const std::string& text) {
    int count = 0;
    for (const Json& line : snapshot["log"]) count += line.value("text", "") == text ? 1 : 0;
    return count;
}

// Returns a reference, not a copy, so the snapshot must outlive the result.
const Json& Field(const Json& snapshot, const std::string& path, const std::string& type, const std::string& field) {
    // Static so that the returned reference stays valid. A null value equals no number or boolean,
    // so a missing field fails an EXPECT_EQ, while get<int>() on it throws.
    static const Json missing;
    const Json* fields = FindFields(snapshot, path, type);
    return fields && fields->contains(field) ? (*fields)[field] : missing;
}

constexpr const char* kTurret = "/Island/Tile_1_0/Floor/TurretSlot/Turret";
constexpr const char* kMedbay = "/Island/Tile_0_-1/Floor/MedbaySlot/Medbay";

// The gold check at dawn is exact: 500 - 20 + 4 x 10 = 520, so a single unpaid kill would show as
// 510.
TEST(Nights, TheFirstTurretBringsANightItsEnemiesFallToTheTurretForGoldAndDayComesEarly) {
    IsletRun run("nights");
    // 80 seconds outlast the script's last step at 76.1, which leaves almost four seconds of play
    // after the respawn for the final snapshot.
    RunResult played = run.Run("main", 80, Script(run.folder()), "--scene 1");
    ASSERT_EQ(played.exitCode, 0) << played.output;

    const Json night = ReadSnapshot(run.folder() / "night.json");
    EXPECT_TRUE(Active(night, kTurret)) << "the free first turret stands";
    EXPECT_EQ(Field(night, "/DayNightCycle", "DayNightCycle", "isNight"), true);
    EXPECT_EQ(Field(night, "/GameManager", "GameManager", "enemySpawnCount"), 4) << "the first night allows 4";
    // Only a lower bound, since how many stand at 9.5 s depends on spawns and kills so far.
    EXPECT_GT(Enemies(night), 0) << "enemies came";

    const Json dawn = ReadSnapshot(run.folder() / "dawn.json");
    EXPECT_EQ(LogCount(dawn, "Reached day!"), 1) << "day came early, long before the night's 180 s were over";
    EXPECT_EQ(Field(dawn, "/DayNightCycle", "DayNightCycle", "isNight"), false);
    EXPECT_EQ(Enemies(dawn), 0);
    EXPECT_EQ(Field(dawn, "/GameManager", "GameManager", "enemiesSpawned"), 0) << "the counters start over";
    // 500 from the development call, 20 for the tile, 10 a kill: every one of the night's 4 enemies.
    EXPECT_EQ(Stored(dawn, "Score"), 520);
    EXPECT_EQ(Stored(dawn, "Turret1"), 1);
    EXPECT_GT(Field(dawn, "/Player", "PlayerHP", "currentHealth").get<int>(), 0) << "standing by the turret is safe";
    // A line with no level reads as an empty string and fails too.
    for (const Json& line : dawn["log"]) EXPECT_EQ(line.value("level", ""), "info") << line.value("text", "");

    const Json bought = ReadSnapshot(run.folder() / "bought.json");
    const Json healed = ReadSnapshot(run.folder() / "healed.json");
    EXPECT_EQ(Stored(bought, "Medbay1"), 1);
    // One operand must be a std::string, because two C strings cannot be added.
    EXPECT_TRUE(Active(bought, kMedbay + std::string("/HealArea")));
    const int before = Field(bought, "/Player", "PlayerHP", "currentHealth").get<int>();
    // Without this guard, a player already at 100 would pass the healing check with no healing
    // done.
    ASSERT_LT(before, 100) << "the night's blows left their mark";
    EXPECT_EQ(Field(healed, "/Player", "PlayerHP", "currentHealth"), 100) << "the medbay healed up to the maximum";

    const Json fallen = ReadSnapshot(run.folder() / "fallen.json");
    EXPECT_EQ(Field(fallen, "/Player", "PlayerHP", "isDead"), true) << "far from the turret the enemies win";
    EXPECT_EQ(Field(fallen, "/Player", "PlayerHP", "currentHealth"), 0);
    EXPECT_EQ(Field(fallen, "/Player", "Player", "moveForce"), 0);
    EXPECT_TRUE(Active(fallen, "/Hud/RespawnPanel"));
    EXPECT_FALSE(Active(fallen, "/Hud/HealthBar"));
    EXPECT_EQ(Enemies(fallen), 0) << "melee enemies leave at the player's death";
    // Equal scores from 46.1 s to 75 s mean that nothing in the second night paid gold.
    EXPECT_EQ(Stored(fallen, "Score"), Stored(bought, "Score")) << "and pay nothing";

    const Json respawned = ReadSnapshot(run.folder() / "respawned.json");
    EXPECT_EQ(Field(respawned, "/Player", "PlayerHP", "isDead"), false);
    EXPECT_EQ(Field(respawned, "/Player", "PlayerHP", "currentHealth"), 100);
    EXPECT_EQ(Field(respawned, "/Player", "Player", "moveForce"), 5);
    EXPECT_FALSE(Active(respawned, "/Hud/RespawnPanel"));
    EXPECT_TRUE(Active(respawned, "/Hud/HealthBar"));
    // The log adds up over the run: one switch ended the first night, the respawn brings the
    // second.
    EXPECT_EQ(LogCount(respawned, "Switching to day!"), 2) << "the respawn starts a day switch";
    const Json* where = FindObject(respawned, "/Player");
    ASSERT_NE(where, nullptr);
    // The script walked to x = -2 with a radius of 0.3, so the tolerance of 0.5 covers where the
    // walk may stop.
    EXPECT_NEAR((*where)["position"][0].get<double>(), -2, 0.5) << "back where it fell";

    EXPECT_EQ(Enemies(played.snapshot), 0) << "no enemies by day";

    // A later start through the menu's continue button restores the turret and the medbay, armed.
    RunResult again = run.Run("main", 2.0, "- {at: 0.5, tap: /Canvas/ContinueButton}\n");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    // The checks below need the game scene. The default of -1 turns a missing index into a plain
    // failure.
    ASSERT_EQ(again.snapshot["scene"].value("index", -1), 1) << again.output;
    EXPECT_TRUE(Active(again.snapshot, kTurret));
    EXPECT_NE(FindFields(again.snapshot, kTurret, "Turret"), nullptr);
    EXPECT_TRUE(Active(again.snapshot, kMedbay));
    EXPECT_TRUE(Active(again.snapshot, kMedbay + std::string("/HealArea")));
    EXPECT_FALSE(Active(again.snapshot, "/Island/Tile_0_-1/Floor/MedbaySlot/Locked"));
    EXPECT_EQ(Field(again.snapshot, "/GameManager", "GameManager", "enemySpawnCount"), 4)
        << "the free turret raises no allowance, not even when it is restored";
}

}  // namespace
}  // namespace islet::scenarios
