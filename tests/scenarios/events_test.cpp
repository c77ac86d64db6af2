// An event camp in the real game, played from a new game: the tiles toward
// the southern camp on the far shore bought, the turret beside it, the camp's tile bought, its
// ranged enemies drawn onto the turret, the reward claimed at the fire, and a
// later start that finds the reward still given and the camp at peace.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/scenarios/islet_run.h"

namespace islet::scenarios {
namespace {

constexpr const char* kCamp = "/Island/Tile_2_-3/Floor/EventCamp";
constexpr const char* kReward = "/Island/Tile_2_-3/Floor/EventCamp/RewardSpot/Reward";
constexpr const char* kPanel = "/Hud/Rewards/Panel";

// 1,500 gold from the development call; the tutorial farm, the tile to the right (the free first turret
// and the first night, sat out beside it), the three tiles south of it down to the shore, the turret
// on the shore tile facing the camp, then the camp's tile east of it. The player walks back west past
// the turret, the camp's enemies follow into its reach; then the player goes to the reward by the
// fire and chooses more health.
std::string Script(const std::filesystem::path& folder) {
    auto at = [&](const char* name) { return (folder / name).string(); };
    return R"(
- {at: 0.3, call: {path: /Player, component: SlimePickUpHandler, op: SetToUsing}}
- {at: 0.5, call: {path: /GameManager, component: GameManager, op: AddGoldDebug}}
- {at: 0.5, call: {path: /GameManager, component: GameManager, op: AddGoldDebug}}
- {at: 0.5, call: {path: /GameManager, component: GameManager, op: AddGoldDebug}}
- {at: 1.0, walk_to: [0, 0.3], radius: 0.15}
- {at: 4.0, tap: /Hud/BuyPanel/BuyButton}
- {at: 4.5, walk_to: [0, -1], radius: 0.2}
- {at: 6.0, walk_to: [4.2, 0], radius: 0.2}
- {at: 12.0, walk_to: [11, 1], radius: 0.2}
- {at: 30.0, walk_to: [10, -4.4], radius: 0.2}
- {at: 34.0, walk_to: [10, -14.4], radius: 0.2}
- {at: 39.0, walk_to: [10, -24.4], radius: 0.2}
- {at: 44.0, walk_to: [12.5, -30], radius: 0.3}
- {at: 46.0, tap: /Hud/BuyPanel/BuyButton}
- {at: 46.5, walk_to: [12.5, -32], radius: 0.3}
- {at: 47.5, walk_to: [14.4, -32], radius: 0.2}
- {at: 52.0, snapshot: )" +
           at("camp.json") + R"(}
- {at: 51.5, walk_to: [12.5, -32.5], radius: 0.3}
- {at: 52.5, walk_to: [7, -30], radius: 0.3}
- {at: 67.0, snapshot: )" +
           at("won.json") + R"(}
- {at: 68.0, walk_to: [11, -27], radius: 0.3}
- {at: 69.5, walk_to: [20, -28.6], radius: 0.3}
- {at: 75.0, snapshot: )" +
           at("atreward.json") + R"(}
- {at: 75.5, tap: /Hud/Rewards/Panel/HealthButton}
- {at: 76.0, snapshot: )" +
           at("claimed.json") + R"(}
)";
}

int Tagged(const Json& snapshot, const std::string& tag) {
    int count = 0;
    for (const Json& o : snapshot["objects"]) count += o.value("tag", "") == tag ? 1 : 0;
    return count;
}

const Json& Field(const Json& snapshot, const std::string& path, const std::string& type, const std::string& field) {
    static const Json missing;
    const Json* fields = FindFields(snapshot, path, type);
    return fields && fields->contains(field) ? (*fields)[field] : missing;
}

TEST(Events, ACampWonAndItsRewardClaimedStayWonAndGivenAtTheNextStart) {
    IsletRun run("events");
    RunResult played = run.Run("main", 77, Script(run.folder()), "--scene 1");
    ASSERT_EQ(played.exitCode, 0) << played.output;

    const Json camp = ReadSnapshot(run.folder() / "camp.json");
    ASSERT_EQ(Stored(camp, "MapTile30"), 30) << "the camp's tile is bought";
    EXPECT_TRUE(Active(camp, kCamp));
    const int wave = Field(camp, kCamp, "EventSpawnHandler", "enemiesToKill").get<int>();
    EXPECT_GE(wave, 2);
    EXPECT_LE(wave, 3);
    EXPECT_EQ(Tagged(camp, "Enemy"), wave);
    EXPECT_EQ(Stored(camp, "Event1"), -1);

    const Json won = ReadSnapshot(run.folder() / "won.json");
    EXPECT_EQ(Tagged(won, "Enemy"), 0) << "the turret shot the camp's enemies";
    EXPECT_EQ(Stored(won, "Event1"), 1) << "won the moment the reward stands";
    EXPECT_TRUE(Active(won, kReward));
    EXPECT_EQ(Stored(won, "Reward1"), -1);
    EXPECT_FALSE(Active(won, kPanel));
    EXPECT_EQ(Stored(won, "Score"), Stored(camp, "Score")) << "event enemies earn no gold";

    const Json atReward = ReadSnapshot(run.folder() / "atreward.json");
    EXPECT_TRUE(Active(atReward, kPanel)) << "standing in the reward opens the panel";
    EXPECT_EQ(Field(atReward, "/Hud/Rewards", "RewardsManager", "rewardObj"), kReward);

    const Json claimed = ReadSnapshot(run.folder() / "claimed.json");
    EXPECT_EQ(FindObject(claimed, kReward), nullptr) << "the claimed reward is gone";
    EXPECT_FALSE(Active(claimed, kPanel));
    EXPECT_EQ(Stored(claimed, "Reward1"), 2);
    EXPECT_EQ(Field(claimed, "/Player", "PlayerHP", "maxHealth"), 120);
    EXPECT_EQ(Field(claimed, "/Player", "PlayerHP", "currentHealth"), 120);
    for (const Json& line : claimed["log"]) EXPECT_NE(line.value("level", ""), "error") << line.value("text", "");

    // A later start through the menu's continue button.
    RunResult again = run.Run("main", 3.0, "- {at: 0.5, tap: /Canvas/ContinueButton}\n");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const Json& restarted = again.snapshot;
    ASSERT_EQ(restarted["scene"].value("index", -1), 1) << again.output;
    EXPECT_EQ(Field(restarted, "/Player", "PlayerHP", "maxHealth"), 120) << "the chosen reward is given again";
    EXPECT_EQ(Field(restarted, "/Player", "PlayerHP", "currentHealth"), 120);
    EXPECT_EQ(Field(restarted, "/Hud/HealthBar", "Slider", "maxValue"), 120);
    EXPECT_TRUE(Active(restarted, kCamp));
    EXPECT_EQ(Tagged(restarted, "Enemy"), 0) << "a won camp never returns";
    EXPECT_EQ(FindObject(restarted, kReward), nullptr) << "nor does its claimed reward";
    EXPECT_FALSE(Active(restarted, kPanel));
    EXPECT_EQ(Stored(restarted, "Event1"), 1);
    EXPECT_EQ(Stored(restarted, "Reward1"), 2);
}

}  // namespace
}  // namespace islet::scenarios
