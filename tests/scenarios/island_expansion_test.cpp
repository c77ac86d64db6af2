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
