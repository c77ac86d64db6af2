// Growing the island in the real game scene: which tiles an owned tile puts
// on offer, where a tile can be bought from, and the buy panel of a building.

#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/prefs.h"
#include "game/common/pref_keys.h"
#include "game/world/tile_bying_handler.h"
#include "tests/support/main_game_fixture.h"

namespace islet::scenarios {
namespace {

namespace prefkey = game::prefkey;

class IslandExpansionTest : public islet::testing::MainGameFixture {
protected:
    // A game with the tile right of the start (Tile_1_0, id 13, centred on x 10) owned and its turret
    // already handed out.
    void StartWithTheRightTileOwned(int gold = 0) {
        PreferenceStore& prefs = Prefs::Of(scene);
        prefs.SetInt(prefkey::firstTurretUnlocked, 1);
        prefs.SetInt("MapTile13", 13);
        prefs.SetInt(prefkey::score, gold);
        Load(kGameScene);
        RunFor(0.5);
        ASSERT_TRUE(Active("/Island/Tile_1_0/Floor"));
    }
    bool Offered(const std::string& tile) { return Active("/Island/" + tile + "/Handler/PriceMarker"); }
};

TEST_F(IslandExpansionTest, AnOwnedTileOffersTheTilesOnItsSidesButNotThoseOffItsCorners) {
    StartWithTheRightTileOwned();
    for (const char* side : {"Tile_2_0", "Tile_1_1", "Tile_1_-1"}) EXPECT_TRUE(Offered(side)) << side;
    for (const char* corner : {"Tile_2_1", "Tile_2_-1", "Tile_0_1", "Tile_0_-1"})
        EXPECT_FALSE(Offered(corner)) << corner << " touches the owned tile only at a corner";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(IslandExpansionTest, StandingInAnOwnedTilesCornerBuysNoTileOffThatCorner) {
    StartWithTheRightTileOwned(5000);
    // The owned tile's north-east corner, against the barriers of the unowned tiles beside it.
    Object("/Player")->transform().SetPosition({14.5f, 0.02f, 4.5f});
    RunFor(1.0);
    auto* corner = Get<game::TileByingHandler>("/Island/Tile_2_1/Handler");
    ASSERT_NE(corner, nullptr);
    EXPECT_FALSE(corner->isBuying);
    EXPECT_FALSE(Active("/Island/Tile_2_1/Floor"));
    EXPECT_FALSE(Prefs::Of(scene).HasKey("MapTilePrice19")) << "nothing drained for the tile off the corner";
}

// A game stored when the island was 5 x 5 tiles (ids 1 to 24, its farms, turrets, medbay and market)
// comes back whole on the bigger island, whose outer ring is offered along the old shore and bought
// from it on foot.
TEST_F(IslandExpansionTest, AGameOfTheSmallerIslandComesBackWholeAndItsShoreOffersTheOuterRing) {
    PreferenceStore& prefs = Prefs::Of(scene);
    prefs.SetInt(prefkey::firstTurretUnlocked, 1);
    prefs.SetInt(prefkey::score, 300);
    for (int id = 1; id <= 24; ++id) prefs.SetInt("MapTile" + std::to_string(id), id);
    for (int id = 1; id <= 7; ++id) prefs.SetInt("SlimeFarm" + std::to_string(id), id);
    for (int id = 1; id <= 6; ++id) prefs.SetInt("Turret" + std::to_string(id), id);
    prefs.SetInt("Medbay1", 1);
    prefs.SetInt("MarketUnlocked1", 1);
    Load(kGameScene);
    RunFor(0.5);
    for (const char* owned : {"Tile_-2_-2", "Tile_2_2", "Tile_1_-2", "Tile_-2_1", "Tile_0_2"})
        EXPECT_TRUE(Active("/Island/" + std::string(owned) + "/Floor")) << owned;
    for (const char* built :
         {"Tile_2_0/Floor/FarmSlot/Farm", "Tile_-1_1/Floor/FarmSlot/Farm", "Tile_0_-2/Floor/TurretSlot/Turret",
          "Tile_0_-1/Floor/MedbaySlot/Medbay", "Tile_0_1/Floor/MarketSlot/Market"})
        EXPECT_TRUE(Active("/Island/" + std::string(built))) << built;
    EXPECT_FALSE(Active("/Island/Tile_2_2/Floor/FarmSlot/Farm")) << "a slot the smaller island did not have";
    for (const char* side : {"Tile_3_0", "Tile_0_-3", "Tile_-3_2", "Tile_2_3", "Tile_-2_-3"}) {
        EXPECT_TRUE(Offered(side)) << side;
        EXPECT_FALSE(Active("/Island/" + std::string(side) + "/Floor")) << side;
    }
    for (const char* corner : {"Tile_3_3", "Tile_-3_-3", "Tile_3_-3", "Tile_-3_3"})
        EXPECT_FALSE(Offered(corner)) << corner << " touches the old shore only at a corner";

    // Standing on the old shore east of the start, in Tile_3_0's purchase area: 260 gold drain.
    Object("/Player")->transform().SetPosition({24.4f, 0.02f, 0});
    RunFor(3.0);
    EXPECT_TRUE(Active("/Island/Tile_3_0/Floor"));
    EXPECT_EQ(Prefs::Of(scene).GetInt("MapTile37"), 37);
    EXPECT_EQ(Prefs::Of(scene).GetInt(prefkey::score), 40);
    EXPECT_TRUE(Offered("Tile_3_1"));
    EXPECT_TRUE(Offered("Tile_3_-1"));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(IslandExpansionTest, TheBuyPanelsPriceShowsUntilThePlayerWalksOffTheBoughtSlot) {
    Load(kGameScene);
    Frames(2);
    SceneObject* player = Object("/Player");
    // Onto the free tutorial farm's pad, just ahead of the start.
    player->transform().SetPosition({0, 0.02f, 1.2f});
    RunFor(0.3);
    ASSERT_TRUE(Active("/Hud/BuyPanel/BuyButton"));
    EXPECT_EQ(Text("/Hud/BuyPanel/Price"), "0");
    EXPECT_EQ(Text("/Hud/BuyPanel/Name"), "SLIME FARM");

    Tap("/Hud/BuyPanel/BuyButton");
    RunFor(0.5);
    EXPECT_TRUE(Active("/Island/TutorialFarm/Farm"));
    EXPECT_FALSE(Active("/Hud/BuyPanel/BuyButton"));
    EXPECT_FALSE(Active("/Hud/BuyPanel/Name"));
    EXPECT_TRUE(Active("/Hud/BuyPanel/Price")) << "the price does not hide with the button";
    EXPECT_EQ(Text("/Hud/BuyPanel/Price"), "0") << "shown while the player stands on the slot";

    player->transform().SetPosition({0, 0.02f, -3});
    RunFor(0.3);
    EXPECT_EQ(Text("/Hud/BuyPanel/Price"), "") << "cleared once the player has left";
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace islet::scenarios
