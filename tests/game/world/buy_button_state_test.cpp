/*
 * Checks that the buy button's text, its usable state and the short refusal notice follow the
 * price on offer and the gold owned. Offer sets both, shows the slot on the panel and runs a frame
 * so that the button can catch up. A tap goes through the button to the panel's BuyBuilding, so
 * the tap test covers the path down to the slot and the ledger.
 */
#include "game/world/buy_button_state.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"
#include "game/common/score_handler.h"
#include "game/world/building_handler.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::SceneObject;

class BuyButtonStateTest : public islet::testing::SceneFixture {
protected:
    ScoreHandler* ledger = nullptr;
    BuildingByingHandler* panel = nullptr;
    BuildingHandler* slot = nullptr;
    islet::Button* button = nullptr;
    BuyButtonState* state = nullptr;
    islet::TextLabel* notice = nullptr;

    void SetUp() override {
        ledger = testing::AddLedger(scene);
        testing::AddHub(scene);
        panel = testing::AddBuyPanel(scene);
        SceneObject* buttonObject = panel->buyButton.get();
        // Off while its components are wired, so they are not enabled with empty references.
        // Showing an offer switches it on.
        buttonObject->SetActive(false);
        button = buttonObject->AddComponent<islet::Button>();
        button->target = panel;
        // The operation is given as a string, so it has to match the panel's BuyBuilding.
        button->op = "BuyBuilding";
        state = buttonObject->AddComponent<BuyButtonState>();
        state->label = scene.CreateObject("Label", &buttonObject->transform())->AddComponent<islet::TextLabel>();
        // A child of the panel and not of the button, so hiding the button does not hide the
        // notice.
        notice = scene.CreateObject("Notice", &panel->transform())->AddComponent<islet::TextLabel>();
        state->notice = notice;
        SceneObject* slotObject = scene.CreateObject("Farm");
        slot = slotObject->AddComponent<BuildingHandler>();
        slot->price = 0;
        slot->lockedVersion = scene.CreateObject("Locked", &slotObject->transform());
        slot->unlockedVersion = scene.CreateObject("Unlocked", &slotObject->transform());
        slot->unlockedVersion->SetActive(false);
    }

    // Clears the former offer first, so repeated calls for the same slot start afresh. Slot and
    // panel get the same price, so what is shown is what the slot asks.
    void Offer(int price, int gold) {
        ledger->ownedGold = gold;
        panel->RemoveBuyingOption();
        slot->price = price;
        panel->ShowBuyingOption(*slot, price, "farm");
        Frame();
    }
};

// Owning exactly the price is enough: 120 against 120 is usable, 119 is not. A price of 0 reads
// FREE on the button.
TEST_F(BuyButtonStateTest, TextAndStateFollowThePriceAndTheGold) {
    struct Case {
        int price, gold;
        const char* text;
        bool interactable;
    } cases[] = {
        {0, 0, "FREE", true},
        {120, 120, "BUY 120", true},
        {120, 119, "BUY 120", false},
        {5, 0, "BUY 5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " gold asked, " + std::to_string(c.gold) + " owned");
        Offer(c.price, c.gold);
        EXPECT_EQ(state->label->text, c.text);
        EXPECT_EQ(button->interactable, c.interactable);
        EXPECT_EQ(panel->price->text, std::to_string(c.price)) << "the price label keeps the bare number";
    }
    // Gold that arrives while the player stands on the slot makes the button usable at once.
    Offer(50, 10);
    // 10 + 40 reaches the price of 50 exactly, with no new offer made in between.
    ledger->AddGold(40);
    Frame();
    EXPECT_TRUE(button->interactable);
}

// At 49 gold against 50 the button is not interactable, yet a tap on it must still be noticed so
// that the reason can be shown.
TEST_F(BuyButtonStateTest, ATapWithoutEnoughGoldSaysWhyForAMomentAndBuysNothing) {
    Offer(50, 49);
    islet::TapObject(button->object());
    EXPECT_EQ(notice->text, "Not enough gold");
    EXPECT_FALSE(slot->unlockedVersion->activeSelf());
    EXPECT_EQ(ledger->ownedGold, 49);
    // Counts 60 frames to the second. If noticeSeconds were 1.25, that is 75 frames: 37 here and
    // 37 + 2 below, 76 in all. The extra 2 make up for the frame lost in halving an odd count.
    Frames(static_cast<int>(state->noticeSeconds * 60) / 2);
    EXPECT_EQ(notice->text, "Not enough gold") << "still showing halfway";
    Frames(static_cast<int>(state->noticeSeconds * 60) / 2 + 2);
    EXPECT_EQ(notice->text, "");

    // Walking off the slot takes a showing notice with it.
    islet::TapObject(button->object());
    // No frame follows, so the call itself must clear the notice and not a later update.
    panel->RemoveBuyingOption();
    EXPECT_EQ(notice->text, "");

    // With the gold, the same tap buys and says nothing.
    Offer(50, 50);
    islet::TapObject(button->object());
    EXPECT_TRUE(slot->unlockedVersion->activeSelf());
    EXPECT_EQ(ledger->ownedGold, 0);
    EXPECT_EQ(notice->text, "");
}

}  // namespace
}  // namespace game
