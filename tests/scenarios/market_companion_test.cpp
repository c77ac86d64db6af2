// The market in the real game scene: every row bought at the stall, the
// companion carrying wild slimes to the farms, and a restart that finds all
// of it as it was, the slimes in the jar included.

#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/common/game_manager.h"
#include "game/common/score_handler.h"
#include "game/player/player.h"
#include "game/player/slime_pick_up_handler.h"
#include "game/slimes/companion_ai.h"
#include "game/slimes/slime_farm_handler.h"
#include "game/world/market_handler.h"
#include "tests/support/main_game_fixture.h"

namespace islet::scenarios {
namespace {

constexpr char kMenu[] = "/Hud/Market/Menu";
constexpr char kFarmEast[] = "/Island/Tile_1_0/Floor/FarmSlot/Farm";
constexpr char kTutorialFarm[] = "/Island/TutorialFarm/Farm";
// Where a companion appears when it is bought. One restored from the store starts at
// /CompanionSpawn instead, and the first test checks both.
constexpr char kMarketSpawn[] = "/Island/Tile_0_1/Floor/MarketSlot/Market/CompanionSpawn";

// The helpers fetch their objects afresh on each call, so they stay valid after a test loads the
// scene a second time; pointers a test keeps for itself do not.
class MarketCompanionTest : public islet::testing::MainGameFixture {
protected:
    // A game with the tiles east and north of the start owned, the market on the northern one, the
    // tutorial farm and the eastern tile's farm built, and gold to spend.
    void StartOwningTheMarket(int gold, bool marketBuilt = true) {
        // The store has to be filled before Load, since the scene restores tiles, buildings and
        // gold from it as it starts.
        PreferenceStore& prefs = Prefs::Of(scene);
        prefs.SetInt("FirstTurretUnlocked", 1);
        prefs.SetInt("MapTile13", 13);
        prefs.SetInt("MapTile17", 17);
        // Without this key the northern tile is owned but its market slot is still for sale.
        if (marketBuilt) prefs.SetInt("MarketUnlocked1", 1);
        prefs.SetInt("SlimeFarm1", 1);
        prefs.SetInt("SlimeFarm2", 2);
        prefs.SetInt("Score", gold);
        Load(kGameScene);
        RunFor(0.5);
        ASSERT_EQ(Active("/Island/Tile_0_1/Floor/MarketSlot/Market"), marketBuilt);
    }
    int Gold() { return game::ScoreHandler::Instance->ownedGold; }
    game::SlimePickUpHandler* Jar() { return game::GameManager::Instance->SlimePickupHandler.get(); }
    // Reads the live count in the farm, not the stored one, so the two can be compared.
    int Kept(const char* farm) { return Get<game::SlimeFarmHandler>(farm)->slimeInBarnCount; }
    bool Interactable(const std::string& row) { return Get<Button>(std::string(kMenu) + "/" + row)->interactable; }
};

TEST_F(MarketCompanionTest, EveryRowIsBoughtAtTheStallTheCompanionFillsTheFarmsAndARestartKeepsItAll) {
    StartOwningTheMarket(500);
    SceneObject* player = Object("/Player");
    EXPECT_FALSE(Active(kMenu));
    player->transform().SetPosition({0.5f, 0.02f, 8.6f});
    RunFor(0.3);
    ASSERT_TRUE(Active(kMenu)) << "standing at the stall shows the market";
    // Each row is tapped as often as it has something to sell: two jar sizes, three vacuum speeds
    // and one companion. A frame runs after each tap before the next.
    for (const char* row : {"JarRow", "JarRow", "VacuumRow", "VacuumRow", "VacuumRow", "CompanionRow"}) {
        Tap(std::string(kMenu) + "/" + row);
        Frame();
    }
    // The prices add up to 390, leaving 110. That would still cover the companion's 60, so its row
    // below is disabled because it is sold, not for want of gold.
    EXPECT_EQ(Gold(), 500 - 40 - 80 - 30 - 60 - 120 - 60);
    EXPECT_EQ(Text(std::string(kMenu) + "/JarRow/Title"), "BIGGER JAR (MAX)");
    EXPECT_EQ(Text(std::string(kMenu) + "/VacuumRow/Title"), "FASTER VACUUM (MAX)");
    for (const char* row : {"JarRow", "VacuumRow", "CompanionRow"}) {
        EXPECT_EQ(Text(std::string(kMenu) + "/" + row + "/Price"), "") << row;
        EXPECT_FALSE(Interactable(row)) << row;
    }
    EXPECT_EQ(Jar()->slimeCapacity, 8);
    EXPECT_FLOAT_EQ(Get<game::Player>("/Player")->vacuumWaitSpeed, 0.1f);
    game::CompanionAI* companion = game::GameManager::Instance->companion.get();
    ASSERT_NE(companion, nullptr) << "the bought companion has had its first frame";
    // Only near the spawn point, not exactly on it, as the companion has already had a frame in
    // which to move.
    EXPECT_LT(glm::distance(companion->transform().position(), Object(kMarketSpawn)->transform().position()), 0.5f);

    // The player waits off to the side; the companion catches slimes and brings them to the farms.
    player->transform().SetPosition({-3, 0.02f, -3.5f});
    RunFor(0.3);
    EXPECT_FALSE(Active(kMenu));
    // Taken once the player has moved away, for the later check that deliveries do not come out of
    // the jar. That check allows the count to rise.
    const int jarBefore = Jar()->slimeCount;
    double waited = 0;
    // Steps one second of game time at a time and stops as soon as three slimes are in, so the 90
    // s limit is reached only when the companion is too slow, and the check below then fails.
    while (Kept(kFarmEast) + Kept(kTutorialFarm) < 3 && waited < 90) {
        RunFor(1);
        waited += 1;
    }
    const int delivered = Kept(kFarmEast) + Kept(kTutorialFarm);
    EXPECT_GE(delivered, 3) << "after " << waited << " s";
    // Compares the sum over both farms, so it does not matter how the companion shares the slimes
    // out between them.
    EXPECT_EQ(Prefs::Of(scene).GetInt("SlimesInFarm1") + Prefs::Of(scene).GetInt("SlimesInFarm2"), delivered);
    EXPECT_GE(Jar()->slimeCount, jarBefore) << "the companion never takes from the jar";

    // Two slimes in the jar when the game ends.
    game::SlimePickUpHandler* jar = Jar();
    while (jar->slimeCount < 2) jar->AddSlime(jar->randomMaterials.front().get());
    while (jar->slimeCount > 2) jar->GetSlimeMaterial();
    // Noted after the jar is set to two and right before the load, with no frame between in which
    // the companion could deliver another slime.
    const int gold = Gold();
    const int keptEast = Kept(kFarmEast);
    const int keptTutorial = Kept(kTutorialFarm);

    // Loading the scene again over the same store stands in for a restart. The jar and companion
    // pointers from before belong to the old scene, so the companion is found again and Jar() is
    // called anew.
    Load(kGameScene);
    Frame();
    companion = scene.FindObjectOfType<game::CompanionAI>();
    ASSERT_NE(companion, nullptr);
    // Checked after a single frame, before the longer run below gives the companion time to walk
    // off.
    EXPECT_LT(glm::distance(companion->transform().position(), Object("/CompanionSpawn")->transform().position()), 0.5f)
        << "a restored companion stands at the save manager's spawn point";
    RunFor(0.5);
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(Jar()->slimeCapacity, 8);
    EXPECT_EQ(Jar()->slimeCount, 2) << "the jar's slimes survive the restart";
    EXPECT_EQ(Text("/Hud/JarCounter/Text"), "2/8");
    EXPECT_FLOAT_EQ(Get<game::Player>("/Player")->vacuumWaitSpeed, 0.1f);
    EXPECT_EQ(Text(std::string(kMenu) + "/JarRow/Title"), "BIGGER JAR (MAX)");
    EXPECT_EQ(Text(std::string(kMenu) + "/VacuumRow/Title"), "FASTER VACUUM (MAX)");
    for (const char* row : {"JarRow", "VacuumRow", "CompanionRow"}) {
        EXPECT_EQ(Text(std::string(kMenu) + "/" + row + "/Price"), "") << row;
        EXPECT_FALSE(Interactable(row)) << row;
    }
    // Here each farm is compared on its own, so slimes restored to the wrong farm would show. This
    // relies on no new delivery in the half second since the load.
    EXPECT_EQ(Kept(kFarmEast), keptEast);
    EXPECT_EQ(Kept(kTutorialFarm), keptTutorial);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(MarketCompanionTest, TheStallOpensItsMenuTheMomentItIsBoughtAndIsRememberedBought) {
    StartOwningTheMarket(500, false);
    Object("/Player")->transform().SetPosition({0, 0.02f, 11});
    RunFor(0.3);
    // Makes sure the panel is offering the market before the tap, so that the gold is not spent on
    // some other slot.
    ASSERT_EQ(Text("/Hud/BuyPanel/Name"), "MARKET");
    EXPECT_FALSE(Active(kMenu));
    Tap("/Hud/BuyPanel/BuyButton");
    RunFor(0.3);
    EXPECT_EQ(Gold(), 500 - 150);
    EXPECT_TRUE(Active("/Island/Tile_0_1/Floor/MarketSlot/Market"));
    // The player has not moved since buying, so the menu must open without anyone walking into the
    // stall's volume.
    EXPECT_TRUE(Active(kMenu)) << "the player stands in the new stall's volume";
    EXPECT_EQ(Prefs::Of(scene).GetInt("MarketUnlocked1"), 1);
    Object("/Player")->transform().SetPosition({-3, 0.02f, -3.5f});
    RunFor(0.3);
    EXPECT_FALSE(Active(kMenu));
}

TEST_F(MarketCompanionTest, TooLittleGoldBuysNothingAtTheStall) {
    // 40 is exactly the jar's first price and is still refused: a purchase at the stall needs more
    // gold than the price, not just as much. The companion at 60 is plainly out of reach.
    StartOwningTheMarket(40);
    Object("/Player")->transform().SetPosition({0.5f, 0.02f, 8.6f});
    RunFor(0.3);
    ASSERT_TRUE(Active(kMenu));
    // The taps reach the rows although they are disabled, which is how each comes to show its
    // notice.
    for (const char* row : {"JarRow", "CompanionRow"}) Tap(std::string(kMenu) + "/" + row);
    RunFor(0.2);
    EXPECT_EQ(Gold(), 40);
    EXPECT_EQ(game::GameManager::Instance->companion.get(), nullptr);
    EXPECT_EQ(Text(std::string(kMenu) + "/JarRow/Price"), "40 coins");
    // Both rows are drawn disabled for want of gold, still offered, and the taps said why under each.
    for (const char* row : {"JarRow", "CompanionRow"}) {
        EXPECT_FALSE(Interactable(row)) << row;
        EXPECT_EQ(Text(std::string(kMenu) + "/" + row + "/Notice"), "Not enough gold") << row;
    }
    EXPECT_EQ(Text(std::string(kMenu) + "/CompanionRow/Price"), "60 coins");
    // A refused purchase must leave no key at all, not even one holding zero.
    for (const char* key : {"JarUnlocked", "CompanionUnlocked"}) EXPECT_FALSE(Prefs::Of(scene).HasKey(key)) << key;
}

}  // namespace
}  // namespace islet::scenarios
