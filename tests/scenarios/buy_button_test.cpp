// The buy panel's button on the real island: "FREE" on the tutorial farm, the
// price on a farm slot, greyed out and saying why while the gold is short.

#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/common/score_handler.h"
#include "tests/support/main_game_fixture.h"

namespace islet::scenarios {
namespace {

class BuyButtonTest : public islet::testing::MainGameFixture {
protected:
    Button* BuyButton() { return Get<Button>("/Hud/BuyPanel/BuyButton"); }
};

TEST_F(BuyButtonTest, TheTutorialFarmIsFreeAndAFarmSlotAsksForItsPrice) {
    PreferenceStore& prefs = Prefs::Of(scene);
    prefs.SetInt("FirstTurretUnlocked", 1);
    prefs.SetInt("MapTile12", 12);  // Tile_-1_0, with a farm slot for 60
    prefs.SetInt("Score", 59);
    Load(kGameScene);
    RunFor(0.5);

    Object("/Player")->transform().SetPosition({0, 0.02f, 1.2f});
    RunFor(0.3);
    ASSERT_TRUE(Active("/Hud/BuyPanel/BuyButton"));
    EXPECT_EQ(Text("/Hud/BuyPanel/BuyButton/Label"), "FREE");
    EXPECT_TRUE(BuyButton()->interactable);

    Object("/Player")->transform().SetPosition({-10, 0.52f, 2});
    RunFor(0.5);
    ASSERT_TRUE(Active("/Hud/BuyPanel/BuyButton"));
    EXPECT_EQ(Text("/Hud/BuyPanel/Name"), "SLIME FARM");
    EXPECT_EQ(Text("/Hud/BuyPanel/BuyButton/Label"), "BUY 60");
    EXPECT_FALSE(BuyButton()->interactable) << "59 gold for a price of 60";
    TapObject(*Object("/Hud/BuyPanel/BuyButton"));
    EXPECT_EQ(Text("/Hud/BuyPanel/Notice"), "Not enough gold");
    EXPECT_EQ(game::ScoreHandler::Instance->ownedGold, 59);

    game::ScoreHandler::Instance->AddGold(1);
    Frame();
    EXPECT_TRUE(BuyButton()->interactable) << "exactly the price buys";
    TapObject(*Object("/Hud/BuyPanel/BuyButton"));
    RunFor(0.2);
    EXPECT_EQ(game::ScoreHandler::Instance->ownedGold, 0);
    EXPECT_FALSE(Active("/Hud/BuyPanel/BuyButton"));
    RunFor(2.0);
    EXPECT_EQ(Text("/Hud/BuyPanel/Notice"), "") << "the notice has gone";
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace islet::scenarios
