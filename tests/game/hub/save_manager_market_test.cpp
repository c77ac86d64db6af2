// The save manager's restore of the market upgrades and of the slimes the jar
// carried, on the game scene's first frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/prefs/prefs.h"
#include "engine/present/material.h"
#include "game/common/game_manager.h"
#include "game/common/score_handler.h"
#include "game/hub/save_manager.h"
#include "game/player/player.h"
#include "game/player/slime_pick_up_handler.h"
#include "game/world/market_handler.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Prefs;
using islet::SceneObject;

// Each test writes the preferences first and then calls Start, which builds and wires the whole
// scene and runs the one frame in which the save manager restores. A value stored after Start
// would come too late for that frame.
class SaveManagerMarketTest : public islet::testing::SceneFixture {
protected:
    ScoreHandler* ledger = nullptr;
    Player* player = nullptr;
    SlimePickUpHandler* jar = nullptr;
    MarketHandler* market = nullptr;
    SceneObject* marketSpawn = nullptr;
    SceneObject* saveSpawn = nullptr;
    // The jar refers to these two materials, and the tests compare restored colours with them by
    // address.
    islet::Material red, blue;

    // The game scene as it starts: the store is filled before this runs, the first frame restores.
    void Start() {
        red.name = "Red";
        blue.name = "Blue";
        ledger = testing::AddLedger(scene);
        GameManager* hub = testing::AddHub(scene);
        SceneObject* body = scene.CreateObject("Player");
        player = body->AddComponent<Player>();
        jar = body->AddComponent<SlimePickUpHandler>();
        jar->slimeCapacity = 4;
        jar->randomMaterials = {&red, &blue};
        // Eight slots are as many as the jar holds after both enlargements (4, 6, 8). They start
        // hidden, so a slot found showing was switched on by the restore.
        for (int i = 0; i < 8; ++i) {
            SceneObject* slot = scene.CreateObject("Slot" + std::to_string(i));
            slot->SetActive(false);
            jar->slimes.push_back(slot);
        }
        hub->SlimePickupHandler = jar;
        marketSpawn = scene.CreateObject("MarketSpawn");
        // The two spawn points are 10 apart, so the companion's position tells which of them was
        // used.
        marketSpawn->transform().SetPosition({2, 0, 12});
        saveSpawn = scene.CreateObject("SaveSpawn");
        saveSpawn->transform().SetPosition({2, 0, 2});
        market = scene.CreateObject("Market")->AddComponent<MarketHandler>();
        market->player = player;
        // Detached from the scene, so a search for "Companion" can only find a copy that was
        // spawned.
        market->companion = scene.CreateDetached("Companion");
        market->companionSpawnPos = &marketSpawn->transform();
        auto* save = scene.CreateObject("SaveManager")->AddComponent<SaveManager>();
        save->marketHandler = market;
        save->companionSpawnPos = &saveSpawn->transform();
        Frame();
    }
};

TEST_F(SaveManagerMarketTest, EveryUpgradeComesBackAndTheCompanionStandsAtTheSaveManagersSpawn) {
    auto& prefs = Prefs::Of(scene);
    prefs.SetInt("CompanionUnlocked", 1);
    // The store counts the steps bought, and the level is one higher: 3 steps give vacuum level 4,
    // and the 2 steps below give jar level 3.
    prefs.SetInt("VacuumUnlocked", 3);
    prefs.SetInt("JarUnlocked", 2);
    prefs.SetInt("Score", 50);
    Start();
    SceneObject* companion = scene.Find("Companion");
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(companion->transform().position(), saveSpawn->transform().position())
        << "not at the market's own spawn point";
    EXPECT_EQ(market->curVacuumLevel, 4);
    EXPECT_FLOAT_EQ(player->vacuumWaitSpeed, 0.1f);
    EXPECT_EQ(market->curJarLevel, 3);
    // The jar starts at 4 and each of the two steps adds 2.
    EXPECT_EQ(jar->slimeCapacity, 8);
    EXPECT_EQ(ledger->ownedGold, 50) << "restores charge nothing";
    const auto infos = Infos();
    EXPECT_NE(std::find(infos.begin(), infos.end(), "1"), infos.end()) << "LoadVacuum logs the level it found";
}

TEST_F(SaveManagerMarketTest, TheSlimesTheJarCarriedComeBackAfterItsRestoreAsFarAsTheyFit) {
    struct Case {
        const char* name;
        int jarSteps;  // -1: no jar upgrade stored
        int stored;
        int carried;
        int capacity;
        bool warned;
    } cases[] = {
        {"no upgrade", -1, 3, 3, 4, false},       {"one enlargement, which used to empty the jar", 1, 3, 3, 6, false},
        {"both enlargements", 2, 7, 7, 8, false}, {"more than fit", -1, 9, 4, 4, true},
        {"an empty jar", 1, 0, 0, 6, false},      {"a negative count", -1, -5, 0, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Clear();
        scene.log.Clear();
        auto& prefs = Prefs::Of(scene);
        // The store is emptied as well as the scene, or a JarUnlocked from the case before would
        // enlarge this jar too.
        prefs.DeleteAll();
        prefs.SetInt("SlimeCount", c.stored);
        // With -1 the key stays absent, which is how a game without any jar upgrade looks.
        if (c.jarSteps >= 0) prefs.SetInt("JarUnlocked", c.jarSteps);
        Start();
        EXPECT_EQ(jar->slimeCapacity, c.capacity);
        // The slimes must return after the jar has its size: 7 fit only once the capacity is 8,
        // and at 4 three of them would be lost.
        EXPECT_EQ(jar->slimeCount, c.carried);
        EXPECT_EQ(ledger->slimesInJar, c.carried);
        // When 9 are stored and only 4 fit, the store is corrected to 4. For an empty or negative
        // count the test leaves open what the store holds afterwards.
        if (c.carried > 0) {
            EXPECT_EQ(prefs.GetInt("SlimeCount"), c.carried);
        }
        ASSERT_EQ(jar->slimeMaterials.size(), static_cast<std::size_t>(c.carried));
        for (const auto& colour : jar->slimeMaterials)
            EXPECT_TRUE(colour.get() == &red || colour.get() == &blue) << "a colour of the jar's randomMaterials";
        // Counts alone are not enough: as many slot objects must be showing as there are slimes in
        // the jar.
        int shown = 0;
        for (const auto& slot : jar->slimes) shown += slot->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.carried);
        // The warning is for slimes left out, as with 9 for 4 places. A count of -5 is taken as 0
        // without one.
        EXPECT_EQ(Warnings().empty(), !c.warned);
    }
}

}  // namespace
}  // namespace game
