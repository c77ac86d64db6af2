/*
 * Tests building upgrades from the panel to the store and back. Walking into a building puts its
 * UpgradeHandler on the shared panel, the panel takes the gold and raises the level, and the
 * results go to Prefs under keys ending in the building's id. Restart then rebuilds the scene over
 * the same store, and the loaders have to bring back what was bought. Turrets return while the
 * scene is being built; farms are checked after at least one frame.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/physics/colliders.h"
#include "engine/prefs/prefs.h"
#include "engine/present/material.h"
#include "engine/present/particle_effect.h"
#include "engine/present/renderer.h"
#include "engine/ui/text_label.h"
#include "game/common/score_handler.h"
#include "game/defence/turret.h"
#include "game/defence/turret_persistence.h"
#include "game/slimes/slime_farm_handler.h"
#include "game/slimes/slime_farm_load.h"
#include "game/world/building_handler.h"
#include "game/world/leveling_menu.h"
#include "game/world/upgrade_handler.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Prefs;
using islet::SceneObject;

// The ledger, the upgrade panel, the player's body, and the buildings as the island lays them out:
// a farm slot (id 3) and a turret slot (id 7), each with its loader on the slot, the slot component
// on its locked version and the working building (off until bought or restored) carrying the
// building, its saver and its upgrade. Farms start at capacity 4 with a gold limit of 25; turrets at
// 5 shots a second and 35 damage; both upgrades at 100 gold. A restart clears the scene, keeps the
// store and builds it all again.
class UpgradeTest : public islet::testing::SceneFixture {
protected:
    // Pointers into the current scene, stale after the next Restart until the farm is built again.
    struct FarmParts {
        SlimeFarmLoad* load = nullptr;
        BuildingHandler* slot = nullptr;
        SlimeFarmHandler* farm = nullptr;
        UpgradeHandler* upgrade = nullptr;
        SceneObject* models[3] = {};
    };
    struct TurretParts {
        TurretLoad* load = nullptr;
        BuildingHandler* slot = nullptr;
        Turret* turret = nullptr;
        UpgradeHandler* upgrade = nullptr;
        islet::MeshRenderer* parts[2] = {};
    };

    testing::Palette palette;
    ScoreHandler* ledger = nullptr;
    // The buildings get no pointer to it when they are wired up; it registers itself as
    // UpgradeBuildingHandler::Instance.
    UpgradeBuildingHandler* panel = nullptr;
    islet::BoxCollider* player = nullptr;
    FarmParts farmA;
    TurretParts gun;

    void SetUp() override { Build(); }

    // Used for the first start and for each restart, so both go through the same wiring. The
    // turret's loader already runs inside AddUpgradableTurret, which is why the ledger and the
    // panel are created before the buildings.
    void Build() {
        scene.time.fixedDeltaTime = 1000;  // no physics steps: the tests call the trigger reactions
        scene.SetLayers({"Default", "Walkable", "Obstacle"});
        ledger = testing::AddLedger(scene);
        player = testing::AddPlayerBody(scene);
        SceneObject* hud = scene.CreateObject("UpgradePanel");
        panel = hud->AddComponent<UpgradeBuildingHandler>();
        panel->buyButton = scene.CreateObject("UpgradeButton", &hud->transform());
        panel->price = scene.CreateObject("Price", &hud->transform())->AddComponent<islet::TextLabel>();
        panel->buildingName = scene.CreateObject("Name", &hud->transform())->AddComponent<islet::TextLabel>();
        farmA = AddUpgradableFarm(3);
        gun = AddUpgradableTurret(7);
    }

    // Prefs are left alone on purpose, as they are what a restart is meant to read. The log is
    // emptied so that messages and warnings counted afterwards come from this start only. A farm
    // added by a test itself is not rebuilt here.
    void Restart() {
        scene.Clear();
        scene.log.Clear();
        Build();
    }

    FarmParts AddUpgradableFarm(int id) {
        FarmParts f;
        const testing::Farm parts = testing::AddFarm(scene, id, false);
        f.load = parts.load;
        f.farm = parts.handler;
        f.farm->maxGold = 25;
        SceneObject* locked = scene.CreateObject("Locked", &parts.slot->transform());
        f.slot = locked->AddComponent<BuildingHandler>();
        f.slot->lockedVersion = locked;
        f.slot->unlockedVersion = parts.building;
        f.load->buildingHandler = f.slot;
        parts.building->AddComponent<SlimeFarmSave>()->load = f.load;
        for (int level = 0; level < 3; ++level) {
            f.models[level] = scene.CreateObject("Level" + std::to_string(level + 1), &parts.building->transform());
            f.models[level]->SetActive(level == 0);
        }
        f.upgrade = parts.building->AddComponent<UpgradeHandler>();
        f.upgrade->price = 100;
        // Written in mixed case, while the panel is expected to show it in capitals.
        f.upgrade->name = "Slime farm";
        f.upgrade->loadFarm = f.load;
        f.upgrade->level1Farm = f.models[0];
        f.upgrade->level2Farm = f.models[1];
        f.upgrade->level3Farm = f.models[2];
        f.upgrade->particles =
            scene.CreateObject("Burst", &parts.building->transform())->AddComponent<islet::ParticleEffect>();
        // The link runs both ways: the upgrade knows its loader, and the loader needs the upgrade
        // to bring back a stored level.
        f.load->upgradeHandler = f.upgrade;
        return f;
    }

    TurretParts AddUpgradableTurret(int id) {
        TurretParts t;
        SceneObject* root = scene.CreateObject("TurretSlot");
        root->SetActive(false);  // the loader runs when the slot is enabled, once the turret is built
        t.load = root->AddComponent<TurretLoad>();
        t.load->id = id;
        SceneObject* locked = scene.CreateObject("Locked", &root->transform());
        t.slot = locked->AddComponent<BuildingHandler>();
        SceneObject* built = scene.CreateObject("Turret", &root->transform());
        built->SetActive(false);
        t.slot->lockedVersion = locked;
        t.slot->unlockedVersion = built;
        t.load->buildingHandler = t.slot;
        built->AddComponent<TurretSave>()->load = t.load;
        t.turret = built->AddComponent<Turret>();
        for (int i = 0; i < 2; ++i) {
            t.parts[i] = scene.CreateObject("Part" + std::to_string(i), &built->transform())
                             ->AddComponent<islet::MeshRenderer>();
            // Set before the slot is enabled. Set afterwards, it would replace the Bronze or Gold
            // that a restore had just put on.
            t.parts[i]->material = palette("Metal");
        }
        t.upgrade = built->AddComponent<UpgradeHandler>();
        t.upgrade->price = 100;
        t.upgrade->name = "Turret";
        t.upgrade->loadTurret = t.load;
        t.upgrade->matsToChange = {t.parts[0], t.parts[1]};
        t.upgrade->upgradedMat1 = palette("Bronze");
        t.upgrade->upgradedMat2 = palette("Gold");
        t.load->upgradeHandler = t.upgrade;
        root->SetActive(true);
        return t;
    }

    // The player walks up to the building, pays at its panel with just enough gold, and walks off.
    void BuyUpgrade(UpgradeHandler* upgrade) {
        upgrade->OnTriggerEnter(*player);
        // A failed ASSERT leaves only this helper, so the calling test carries on and its later
        // checks may fail as well.
        ASSERT_EQ(panel->currentBuilding.get(), upgrade) << "no upgrade on offer";
        // Exactly the asking price, so each purchase made through this helper should bring the
        // balance to 0.
        ledger->ownedGold = panel->currentBuildingPrice;
        panel->UpgradeBuilding();
        // Clears the offer. The panel keeps the old price until the player leaves, so the next
        // purchase has to enter again to be asked the new one.
        upgrade->OnTriggerLeave(*player);
    }

    // Copies the entries into plain values, so a snapshot taken before a restart can be compared
    // after it. The comparison covers the order of the keys as well as their numbers.
    std::vector<std::tuple<std::string, int, float>> Store() {
        std::vector<std::tuple<std::string, int, float>> entries;
        for (const auto& e : Prefs::Of(scene).Entries()) entries.emplace_back(e.key, e.intValue, e.floatValue);
        return entries;
    }
    bool Shown(SceneObject* model) { return model->activeSelf(); }
};

// Here gold equal to the price is enough, unlike in the market, where it has to be exceeded. One
// upgrade takes the capacity from 4 to 6, the gold limit from 25 to 50 and the price from 100 to
// 200.
TEST_F(UpgradeTest, GoldEqualToThePriceUpgradesAFarmAndOneLessDoesNot) {
    // Opens the building for this run only. Tests that restart use Buy instead, because the
    // building comes back only if its purchase is stored.
    farmA.slot->Load();
    Frame();
    farmA.upgrade->OnTriggerEnter(*player);
    EXPECT_EQ(panel->price->text, "100");
    EXPECT_EQ(panel->buildingName->text, "SLIME FARM");
    EXPECT_TRUE(panel->buyButton->activeSelf());
    EXPECT_TRUE(panel->buildingName->object().activeSelf());

    ledger->ownedGold = 99;
    panel->UpgradeBuilding();
    EXPECT_EQ(farmA.upgrade->farmLevel, 1) << "one gold short upgrades nothing";
    EXPECT_EQ(ledger->ownedGold, 99);
    EXPECT_TRUE(panel->buyButton->activeSelf());

    ledger->ownedGold = 100;
    panel->UpgradeBuilding();
    EXPECT_EQ(ledger->ownedGold, 0);
    EXPECT_EQ(farmA.upgrade->farmLevel, 2);
    EXPECT_EQ(farmA.farm->slimeCapacity, 6);
    EXPECT_EQ(farmA.farm->maxGold, 50);
    EXPECT_EQ(farmA.farm->capacityText->text, "0/6");
    EXPECT_FALSE(Shown(farmA.models[0]));
    EXPECT_TRUE(Shown(farmA.models[1]));
    EXPECT_TRUE(farmA.upgrade->particles->isPlaying());
    EXPECT_EQ(farmA.upgrade->price, 200);
    EXPECT_FALSE(panel->buyButton->activeSelf());
    EXPECT_FALSE(panel->buildingName->object().activeSelf());
    EXPECT_EQ(panel->price->text, "100") << "the price stays until the player leaves";

    auto& prefs = Prefs::Of(scene);
    EXPECT_EQ(prefs.GetInt("SlimeFarmUpgrade3"), 1);
    // The stored price is the 100 just paid, not the 200 asked next, so a restore has to double it
    // to arrive at the price on offer.
    EXPECT_EQ(prefs.GetInt("SlimeFarmUpgradePrice3"), 100);
    // The capacity is written twice: under a key shared by the farms and under the farm's own key,
    // which ends in its id.
    EXPECT_EQ(prefs.GetInt("SlimeCapacity"), 6);
    EXPECT_EQ(prefs.GetInt("SlimeCapacity3"), 6);
    EXPECT_EQ(prefs.GetInt("Score"), 0);
    EXPECT_EQ(Infos().back(), "Slime Farm Upgraded");

    farmA.upgrade->OnTriggerLeave(*player);
    EXPECT_EQ(panel->price->text, "");
    EXPECT_FALSE(panel->currentBuilding);
    farmA.upgrade->OnTriggerEnter(*player);
    EXPECT_EQ(panel->price->text, "200") << "the next upgrade costs twice as much";
}

// The limit for farms is the capacity and not the level: 8 is still offered an upgrade, 9 is not.
// The capacity is set by hand here while the level stays at 1.
TEST_F(UpgradeTest, AFarmIsOfferedUpgradesUpToCapacityEightAndTurretsAlways) {
    farmA.slot->Load();
    gun.slot->Load();
    struct Case {
        int capacity;
        bool offered;
    } cases[] = {{4, true}, {8, true}, {9, false}, {10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        // Empties the panel first, or the offer of the previous case could pass for one made in
        // this case.
        panel->RemoveUpgradeOption();
        farmA.farm->slimeCapacity = c.capacity;
        farmA.upgrade->OnTriggerEnter(*player);
        EXPECT_EQ(panel->currentBuilding.get() == farmA.upgrade, c.offered);
        EXPECT_EQ(panel->buyButton->activeSelf(), c.offered);
    }
    // A farm at 8 takes one more upgrade and reaches 10, past which it is offered none.
    farmA.farm->slimeCapacity = 8;
    panel->RemoveUpgradeOption();
    BuyUpgrade(farmA.upgrade);
    EXPECT_EQ(farmA.farm->slimeCapacity, 10);
    farmA.upgrade->OnTriggerEnter(*player);
    EXPECT_FALSE(panel->currentBuilding);

    // Five purchases double the price five times, 100 x 32 = 3200, and take the turret from level
    // 1 to 6.
    for (int i = 0; i < 5; ++i) BuyUpgrade(gun.upgrade);
    EXPECT_EQ(gun.upgrade->turretLevel, 6);
    gun.upgrade->OnTriggerEnter(*player);
    EXPECT_EQ(panel->price->text, "3200");

    // Something else walking in offers nothing.
    panel->RemoveUpgradeOption();
    gun.upgrade->OnTriggerEnter(testing::AddTagged(scene, "Enemy"));
    EXPECT_FALSE(panel->currentBuilding);
}

// Each upgrade adds 1 shot a second and 10 damage to the starting 5 and 35. The material changes
// twice and then stays Gold, so level 4 differs from level 3 in its numbers only. As with farms,
// the stored price is the one paid: 100 is kept while 200 is asked next.
TEST_F(UpgradeTest, EachTurretUpgradeFiresFasterHitsHarderAndChangesMaterialsAtLevelsTwoAndThree) {
    gun.slot->Load();
    struct Step {
        const char* material;
        float fireRate;
        int damage;
        int storedPrice;
        int nextPrice;
    } steps[] = {
        {"Bronze", 6, 45, 100, 200},
        {"Gold", 7, 55, 200, 400},
        {"Gold", 8, 65, 400, 800},
    };
    int level = 1;
    for (const Step& s : steps) {
        ++level;
        SCOPED_TRACE(level);
        BuyUpgrade(gun.upgrade);
        EXPECT_EQ(gun.upgrade->turretLevel, level);
        for (auto* part : gun.parts) EXPECT_EQ(part->material->name, s.material);
        EXPECT_FLOAT_EQ(gun.turret->fireRate, s.fireRate);
        EXPECT_EQ(gun.turret->turretDamage, s.damage);
        EXPECT_EQ(gun.upgrade->price, s.nextPrice);
        EXPECT_EQ(Prefs::Of(scene).GetInt("TurretUpgrade7"), level - 1);
        EXPECT_EQ(Prefs::Of(scene).GetInt("TurretUpgradePrice7"), s.storedPrice);
        EXPECT_EQ(Infos().back(), "Turret Upgraded");
    }
    EXPECT_EQ(ledger->ownedGold, 0);
}

// The capacity is 4 plus 2 for each upgrade and the gold limit 25 times the level, so three
// upgrades give 10 and 100. There are three models for four levels, which leaves the third one
// showing at level 4.
TEST_F(UpgradeTest, ARestartBringsBackEveryFarmLevelWithItsCapacityGoldLimitModelAndPrice) {
    struct Case {
        int upgrades;
        int capacity;
        int maxGold;
        int shownModel;  // index of the one model shown
        const char* nextPrice;
    } cases[] = {
        {1, 6, 50, 1, "200"},
        {2, 8, 75, 2, "400"},
        {3, 10, 100, 2, nullptr},  // capacity 10 is offered no more upgrades
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upgrades);
        // The keys go before the restart; otherwise the loaders would bring back the previous
        // case's farm and its upgrades would be bought on top.
        Prefs::Of(scene).DeleteAll();
        Restart();
        farmA.slot->Buy();
        Frame();
        for (int i = 0; i < c.upgrades; ++i) BuyUpgrade(farmA.upgrade);
        const auto before = Store();

        Restart();
        Frame();
        EXPECT_TRUE(farmA.farm->object().activeSelf());
        EXPECT_EQ(farmA.upgrade->farmLevel, c.upgrades + 1);
        EXPECT_EQ(farmA.farm->slimeCapacity, c.capacity);
        EXPECT_EQ(farmA.farm->maxGold, c.maxGold) << "one step of gold limit per level above 1";
        for (int model = 0; model < 3; ++model) EXPECT_EQ(Shown(farmA.models[model]), model == c.shownModel) << model;
        EXPECT_EQ(Store(), before) << "a restore writes the same keys with the same values";
        farmA.upgrade->OnTriggerEnter(*player);
        if (c.nextPrice) {
            EXPECT_EQ(panel->price->text, c.nextPrice);
        } else {
            EXPECT_FALSE(panel->currentBuilding);
        }

        // Starts from the store as the first restore left it. A restore that added to its own
        // saved values would pass once and drift here, for example from a capacity of 6 to 8.
        Restart();
        RunFor(0.5);
        EXPECT_EQ(farmA.farm->slimeCapacity, c.capacity) << "a second start";
        EXPECT_EQ(farmA.farm->maxGold, c.maxGold);
        EXPECT_EQ(Store(), before);
    }
}

TEST_F(UpgradeTest, TwoUpgradedFarmsKeepTheirOwnCapacities) {
    FarmParts farmB = AddUpgradableFarm(4);
    farmA.slot->Buy();
    farmB.slot->Buy();
    Frame();
    BuyUpgrade(farmA.upgrade);
    BuyUpgrade(farmA.upgrade);
    BuyUpgrade(farmB.upgrade);
    // Farm 3 went from 4 to 8 and farm 4 then from 4 to 6, so reading the shared key for both
    // would shrink farm 3 to 6.
    EXPECT_EQ(Prefs::Of(scene).GetInt("SlimeCapacity"), 6) << "the shared key holds the farm upgraded last";

    Restart();
    // Build creates farm 3 only, so the second farm is added again under the same id, before the
    // frame in which the farms are restored. The earlier farmB pointers belong to the cleared
    // scene.
    farmB = AddUpgradableFarm(4);
    Frame();
    EXPECT_EQ(farmA.farm->slimeCapacity, 8);
    EXPECT_EQ(farmA.farm->maxGold, 75);
    EXPECT_EQ(farmB.farm->slimeCapacity, 6);
    EXPECT_EQ(farmB.farm->maxGold, 50);
}

// The save is written by hand as two upgrades without SlimeCapacity3. With no shared key either,
// the capacity follows from the level: level 3 is two above the first, so 4 + 2 x 2 = 8. The gold
// limit comes from the level in both cases, 25 x 3 = 75.
TEST_F(UpgradeTest, ASaveWithoutTheFarmsOwnCapacityFallsBackToTheSharedOneThenToTheLevel) {
    struct Case {
        const char* what;
        bool shared;
        int capacity;
    } cases[] = {
        {"the shared key", true, 8}, {"no capacity stored", false, 8},  // the scene's 4 and 2 per level above 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& prefs = Prefs::Of(scene);
        prefs.DeleteAll();
        prefs.SetInt("SlimeFarm3", 3);
        prefs.SetInt("SlimeFarmUpgrade3", 2);
        prefs.SetInt("SlimeFarmUpgradePrice3", 200);
        if (c.shared) prefs.SetInt("SlimeCapacity", 8);
        Restart();
        Frame();
        EXPECT_EQ(farmA.upgrade->farmLevel, 3);
        EXPECT_EQ(farmA.farm->slimeCapacity, c.capacity);
        EXPECT_EQ(farmA.farm->maxGold, 75);
        EXPECT_EQ(Prefs::Of(scene).GetInt("SlimeCapacity3"), c.capacity) << "the farm's own key is written again";
    }
}

// A stored -4 counts as one upgrade and gives level 2. The capacity is held to 10, the most that
// upgrades can reach, even though level 2 would normally mean 6. The slimes are then held to that
// capacity, and the corrections leave at least two warnings.
TEST_F(UpgradeTest, ADamagedStoredLevelOrCapacityIsHeldToWhatPlayCanReach) {
    auto& prefs = Prefs::Of(scene);
    prefs.SetInt("SlimeFarm3", 3);
    prefs.SetInt("SlimeFarmUpgrade3", -4);
    prefs.SetInt("SlimeCapacity3", 2000000000);
    prefs.SetInt("SlimesInFarm3", 2000000000);
    Restart();
    RunFor(0.5);
    EXPECT_EQ(farmA.upgrade->farmLevel, 2);
    EXPECT_EQ(farmA.farm->slimeCapacity, 10);
    EXPECT_EQ(farmA.farm->slimeInBarnCount, 10);
    EXPECT_GE(Warnings().size(), 2u);
}

// Seven slimes are more than the 4 the scene starts with, so the capacity of 8 has to be back
// before they are counted in. The absence of warnings shows that a valid save is not treated as
// damaged.
TEST_F(UpgradeTest, AnUpgradedFarmGetsBackSlimesBeyondItsSceneCapacity) {
    auto& prefs = Prefs::Of(scene);
    prefs.SetInt("SlimeFarm3", 3);
    prefs.SetInt("SlimeFarmUpgrade3", 2);
    prefs.SetInt("SlimeCapacity3", 8);
    prefs.SetInt("SlimesInFarm3", 7);
    Restart();
    RunFor(0.5);
    EXPECT_EQ(farmA.farm->slimeInBarnCount, 7);
    EXPECT_EQ(farmA.farm->capacityText->text, "7/8");
    EXPECT_TRUE(Warnings().empty());
}

// Four upgrades give 5 + 4 = 9 shots a second, 35 + 40 = 75 damage and a next price of 100 x 16 =
// 1600. No frame follows the restart, so the loader must finish while its slot is being enabled.
TEST_F(UpgradeTest, ARestartBringsBackEveryTurretLevelWithItsFireRateDamageMaterialsAndPrice) {
    struct Case {
        int upgrades;
        float fireRate;
        int damage;
        const char* material;
        const char* nextPrice;
    } cases[] = {
        {1, 6, 45, "Bronze", "200"},
        {2, 7, 55, "Gold", "400"},
        {4, 9, 75, "Gold", "1600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upgrades);
        Prefs::Of(scene).DeleteAll();
        Restart();
        gun.slot->Buy();
        for (int i = 0; i < c.upgrades; ++i) BuyUpgrade(gun.upgrade);
        const auto before = Store();

        Restart();
        EXPECT_TRUE(gun.turret->object().activeSelf()) << "the turret comes back when its slot is enabled";
        EXPECT_EQ(gun.upgrade->turretLevel, c.upgrades + 1);
        EXPECT_FLOAT_EQ(gun.turret->fireRate, c.fireRate);
        EXPECT_EQ(gun.turret->turretDamage, c.damage);
        for (auto* part : gun.parts) EXPECT_EQ(part->material->name, c.material);
        EXPECT_EQ(Store(), before);
        gun.upgrade->OnTriggerEnter(*player);
        EXPECT_EQ(panel->price->text, c.nextPrice);
    }
}

TEST_F(UpgradeTest, ANewGameRestoresNothingAndAnUpgradeWithoutABuildingOnlyPlaysItsEffect) {
    Restart();
    RunFor(0.5);
    EXPECT_FALSE(farmA.farm->object().activeSelf());
    EXPECT_FALSE(gun.turret->object().activeSelf());
    EXPECT_EQ(farmA.upgrade->farmLevel, 1);
    EXPECT_TRUE(Store().empty());

    // Linked to neither a farm nor a turret loader, so the panel has nothing to offer, and Unlock
    // may play the effect but must not write a key.
    SceneObject* bare = scene.CreateObject("Bare");
    auto* upgrade = bare->AddComponent<UpgradeHandler>();
    upgrade->particles = scene.CreateObject("Burst", &bare->transform())->AddComponent<islet::ParticleEffect>();
    upgrade->OnTriggerEnter(*player);
    EXPECT_FALSE(panel->currentBuilding);
    upgrade->Unlock();
    EXPECT_TRUE(upgrade->particles->isPlaying());
    EXPECT_TRUE(Store().empty());
}

TEST_F(UpgradeTest, ASecondPanelIsRemovedAndTheFirstStaysRegistered) {
    SceneObject* other = scene.CreateObject("OtherPanel");
    auto* second = other->AddComponent<UpgradeBuildingHandler>();
    EXPECT_EQ(UpgradeBuildingHandler::Instance.get(), panel);
    // The first panel stays registered at once, but the second component is looked for only after
    // a frame, by which time its removal has taken effect.
    Frame();
    EXPECT_FALSE(other->GetComponent<UpgradeBuildingHandler>());
    (void)second;
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(UpgradeTest, TheLevelingMenuLevelsItsTurretForFreeAndClosesToNormalSpeed) {
    gun.slot->Load();
    SceneObject* menu = scene.CreateObject("LevelingMenu");
    auto* leveling = menu->AddComponent<LevelingMenu>();
    leveling->turret = gun.turret;
    // The menu object is also the one that carries the component, so closing it switches off the
    // component's own object.
    leveling->levelingMenu = menu;
    // Leaves only the two values logged by the fire rate upgrade for the comparison below.
    scene.log.Clear();
    const auto before = Store();
    leveling->UpgradeTurretFireRate();
    EXPECT_FLOAT_EQ(gun.turret->fireRate, 6);
    EXPECT_FLOAT_EQ(gun.turret->range, 6);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"6", "6"}));
    leveling->UpgradeVacuum();
    EXPECT_EQ(Store(), before) << "nothing charged, nothing stored";

    // Stands for a game paused while the menu is open; closing it has to bring time back to normal
    // speed as well as hide the menu.
    scene.time.timeScale = 0;
    leveling->CloseMenu();
    EXPECT_EQ(scene.time.timeScale, 1);
    EXPECT_FALSE(menu->activeSelf());
}

}  // namespace
}  // namespace game
