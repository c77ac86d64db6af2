// Upgrades in the real game: a new game's tutorial farm upgraded twice at the
// upgrade panel, slimes caught and unloaded into it, the free first turret
// upgraded once; then a later start through the menu's continue button finds
// every level, capacity, gold limit, fire rate, damage, model, material,
// price and kept slime as they were.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/scenarios/islet_run.h"

namespace islet::scenarios {
namespace {

constexpr const char* kFarm = "/Island/TutorialFarm/Farm";
constexpr const char* kTurret = "/Island/Tile_1_0/Floor/TurretSlot/Turret";
constexpr const char* kButton = "/Hud/UpgradePanel/UpgradeButton";

// 1000 gold from two development calls; the free tutorial farm bought from its pad, where the player
// stands next to the new farm: one upgrade, a step back and in again, the second; a hunt for slimes and
// a bump into the farm to unload them; the tile to the right, which brings the free turret and the
// night; a walk up to the turret and its upgrade.
std::string FirstGame(const std::filesystem::path& folder) {
    auto at = [&](const char* name) { return (folder / name).string(); };
    return R"(
- {at: 0.5, call: {path: /GameManager, component: GameManager, op: AddGoldDebug}}
- {at: 0.6, call: {path: /GameManager, component: GameManager, op: AddGoldDebug}}
- {at: 1.0, walk_to: [0, 0.3], radius: 0.15}
- {at: 4.0, tap: /Hud/BuyPanel/BuyButton}
- {at: 4.5, snapshot: )" +
           at("offered.json") + R"(}
- {at: 4.6, tap: /Hud/UpgradePanel/UpgradeButton}
- {at: 4.7, snapshot: )" +
           at("first.json") + R"(}
- {at: 5.0, walk_to: [0, -2.5], radius: 0.2}
- {at: 7.0, walk_to: [0, 0.3], radius: 0.15}
- {at: 9.0, tap: /Hud/UpgradePanel/UpgradeButton}
- {at: 9.5, chase: SlimeMovement, radius: 1.0}
- {at: 24.0, walk_to: [0, 2.5], radius: 0.1}
- {at: 26.0, walk_to: [0, -1], radius: 0.2}
- {at: 29.0, walk_to: [4.2, 0], radius: 0.2}
- {at: 33.0, walk_to: [12.5, 1.0], radius: 0.2}
- {at: 37.0, tap: /Hud/UpgradePanel/UpgradeButton}
)";
}

const Json& Field(const Json& snapshot, const std::string& path, const std::string& type, const std::string& field) {
    static const Json missing;
    const Json* fields = FindFields(snapshot, path, type);
    return fields && fields->contains(field) ? (*fields)[field] : missing;
}

bool ActiveSelf(const Json& snapshot, const std::string& path) {
    const Json* object = FindObject(snapshot, path);
    return object && (*object)["active"] == true;
}

std::string Label(const Json& snapshot, const std::string& path) {
    const Json& text = Field(snapshot, path, "TextLabel", "text");
    return text.is_string() ? text.get<std::string>() : "<none>";
}

// What an upgraded farm and turret are; the same before and after a restart.
struct Upgraded {
    Json farmLevel, farmPrice, capacity, maxGold, kept, turretLevel, turretPrice, fireRate, damage, material;
    bool models[3] = {};
    Json prefs;

    explicit Upgraded(const Json& s)
        : farmLevel(Field(s, kFarm, "UpgradeHandler", "farmLevel")),
          farmPrice(Field(s, kFarm, "UpgradeHandler", "price")),
          capacity(Field(s, kFarm, "SlimeFarmHandler", "slimeCapacity")),
          maxGold(Field(s, kFarm, "SlimeFarmHandler", "maxGold")),
          kept(Field(s, kFarm, "SlimeFarmHandler", "slimeInBarnCount")),
          turretLevel(Field(s, kTurret, "UpgradeHandler", "turretLevel")),
          turretPrice(Field(s, kTurret, "UpgradeHandler", "price")),
          fireRate(Field(s, kTurret, "Turret", "fireRate")),
          damage(Field(s, kTurret, "Turret", "turretDamage")),
          material(Field(s, std::string(kTurret) + "/Base", "MeshRenderer", "material")),
          prefs(s["prefs"]) {
        for (int i = 0; i < 3; ++i) models[i] = ActiveSelf(s, std::string(kFarm) + "/Level" + std::to_string(i + 1));
    }
};

TEST(Upgrades, AFarmUpgradedTwiceAndATurretOnceComeBackAsTheyWereAtTheNextStart) {
    IsletRun run("upgrades");
    RunResult played = run.Run("main", 38, FirstGame(run.folder()), "--scene 1");
    ASSERT_EQ(played.exitCode, 0) << played.output;

    // Standing next to the new farm offers its upgrade; buying it hides the button and the name and
    // keeps the price until the player steps away.
    const Json offered = ReadSnapshot(run.folder() / "offered.json");
    EXPECT_EQ(Label(offered, "/Hud/UpgradePanel/Price"), "100");
    EXPECT_EQ(Label(offered, "/Hud/UpgradePanel/Name"), "SLIME FARM");
    EXPECT_TRUE(ActiveSelf(offered, kButton));
    const Json first = ReadSnapshot(run.folder() / "first.json");
    EXPECT_FALSE(ActiveSelf(first, kButton));
    EXPECT_FALSE(ActiveSelf(first, "/Hud/UpgradePanel/Name"));
    EXPECT_EQ(Label(first, "/Hud/UpgradePanel/Price"), "100");
    EXPECT_EQ(Field(first, kFarm, "SlimeFarmHandler", "slimeCapacity"), 6);

    const Upgraded before(played.snapshot);
    EXPECT_EQ(before.farmLevel, 3);
    EXPECT_EQ(before.farmPrice, 400);
    EXPECT_EQ(before.capacity, 8);
    EXPECT_EQ(before.maxGold, 75);
    EXPECT_FALSE(before.models[0]);
    EXPECT_FALSE(before.models[1]);
    EXPECT_TRUE(before.models[2]);
    EXPECT_GT(before.kept.get<int>(), 0) << "slimes were unloaded into the farm";
    EXPECT_EQ(before.turretLevel, 2);
    EXPECT_EQ(before.turretPrice, 200);
    EXPECT_EQ(before.fireRate, 6.0);
    EXPECT_EQ(before.damage, 45);
    EXPECT_EQ(before.material, "TurretBronze");
    // 1000 gold, 100 and 200 for the farm, 20 for the tile, 100 for the turret, the kills' pay on top.
    EXPECT_GE(Field(played.snapshot, "/Hud/Ledger", "ScoreHandler", "ownedGold").get<int>(), 580);

    RunResult again = run.Run("main", 12.0,
                              "- {at: 0.5, tap: /Canvas/ContinueButton}\n"
                              "- {at: 2.5, snapshot: " +
                                  (run.folder() / "restored.json").string() +
                                  "}\n"
                                  "- {at: 2.6, walk_to: [12.5, 1.0], radius: 0.2}\n");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const Json restoredSnapshot = ReadSnapshot(run.folder() / "restored.json");
    ASSERT_EQ(restoredSnapshot["scene"].value("index", -1), 1) << again.output;
    const Upgraded restored(restoredSnapshot);
    EXPECT_EQ(restored.farmLevel, before.farmLevel);
    EXPECT_EQ(restored.farmPrice, before.farmPrice);
    EXPECT_EQ(restored.capacity, before.capacity);
    EXPECT_EQ(restored.maxGold, before.maxGold);
    EXPECT_EQ(restored.kept, before.kept);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(restored.models[i], before.models[i]) << "Level" << i + 1;
    EXPECT_EQ(restored.turretLevel, before.turretLevel);
    EXPECT_EQ(restored.turretPrice, before.turretPrice);
    EXPECT_EQ(restored.fireRate, before.fireRate);
    EXPECT_EQ(restored.damage, before.damage);
    EXPECT_EQ(restored.material, before.material);
    for (const char* key : {"SlimeFarmUpgrade1", "SlimeFarmUpgradePrice1", "SlimeCapacity", "SlimeCapacity1",
                            "SlimesInFarm1", "TurretUpgrade1", "TurretUpgradePrice1"})
        EXPECT_EQ(restored.prefs[key], before.prefs[key]) << key;

    // At the turret the panel offers its next upgrade at the price it had before the restart.
    EXPECT_EQ(Label(again.snapshot, "/Hud/UpgradePanel/Price"), "200");
    EXPECT_EQ(Label(again.snapshot, "/Hud/UpgradePanel/Name"), "TURRET");
}

}  // namespace
}  // namespace islet::scenarios
