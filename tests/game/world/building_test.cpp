/*
 * Checks what happens at a building slot: showing an offer, buying, the free first turret,
 * restoring an owned building and the tutorial farm. Calling OnTriggerEnter on a slot fills the
 * buy panel, and BuyBuilding on the panel then spends gold from the ledger and unlocks the slot.
 * The tests for later turrets and the tutorial call Buy or Load on the slot itself and set no
 * gold. SetUp builds ledger, hub, player body and panel before a slot exists, because a slot can
 * act as soon as it is enabled.
 */
#include <gtest/gtest.h>

#include "engine/physics/colliders.h"
#include "engine/prefs/prefs.h"
#include "game/common/game_manager.h"
#include "game/common/score_handler.h"
#include "game/defence/day_night_cycle.h"
#include "game/progress/tutorial_farm.h"
#include "game/world/building_handler.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Prefs;
using islet::SceneObject;

class BuildingTest : public islet::testing::SceneFixture {
protected:
    ScoreHandler* ledger = nullptr;
    GameManager* hub = nullptr;
    BuildingByingHandler* panel = nullptr;
    islet::BoxCollider* playerCollider = nullptr;

    void SetUp() override {
        // With a fixed step of 1000 s the short frames here do not add up to a physics step, so
        // contacts come from the tests' own calls.
        scene.time.fixedDeltaTime = 1000;
        ledger = testing::AddLedger(scene);
        hub = testing::AddHub(scene);
        playerCollider = testing::AddPlayerBody(scene);
        panel = testing::AddBuyPanel(scene);
    }

    // A slot whose component is added while the slot object is switched off, so tests choose when it is enabled.
    BuildingHandler* MakeSlot(const std::string& name, int price, bool turret, bool enable = true) {
        SceneObject* slot = scene.CreateObject(name);
        slot->SetActive(false);
        auto* handler = slot->AddComponent<BuildingHandler>();
        handler->price = price;
        handler->name = "Slime farm";
        handler->isTurret = turret;
        handler->lockedVersion = scene.CreateObject("Locked", &slot->transform());
        handler->unlockedVersion = scene.CreateObject("Unlocked", &slot->transform());
        handler->unlockedVersion->SetActive(false);
        // Enabling comes last because a turret slot decides right then whether it is the free one,
        // and by that time isTurret and both versions must be set.
        if (enable) slot->SetActive(true);
        return handler;
    }
    // Reads each object's own switch, so an inactive parent does not change the answer. A slot
    // with both versions showing, or neither, does not count as owned.
    bool Owned(BuildingHandler* slot) {
        return slot->unlockedVersion->activeSelf() && !slot->lockedVersion->activeSelf();
    }
};

// Gold of 49 against a price of 50 is refused and the offer stays; 50 against 50 is enough and
// leaves 0.
TEST_F(BuildingTest, BuyingAtExactlyThePriceUnlocksAndLeavingClearsTheLabel) {
    BuildingHandler* slot = MakeSlot("Farm", 50, false);
    slot->OnTriggerEnter(*playerCollider);
    EXPECT_EQ(panel->price->text, "50");
    EXPECT_EQ(panel->buildingName->text, "SLIME FARM");
    EXPECT_TRUE(panel->buyButton->activeSelf());

    ledger->ownedGold = 49;
    panel->BuyBuilding();
    EXPECT_FALSE(Owned(slot)) << "one gold short buys nothing";
    EXPECT_TRUE(panel->buyButton->activeSelf());

    ledger->ownedGold = 50;
    panel->BuyBuilding();
    EXPECT_TRUE(Owned(slot));
    EXPECT_EQ(ledger->ownedGold, 0);
    EXPECT_EQ(Prefs::Of(scene).GetInt("Score"), 0);
    // The purchase itself hides the button and the name, while the price text and currentBuilding
    // last until the player leaves.
    EXPECT_FALSE(panel->buyButton->activeSelf());
    EXPECT_FALSE(panel->buildingName->object().activeSelf());
    EXPECT_EQ(panel->price->text, "50") << "the price stays until the player leaves";
    slot->OnTriggerLeave(*playerCollider);
    EXPECT_EQ(panel->price->text, "");
    EXPECT_FALSE(panel->currentBuilding);
}

TEST_F(BuildingTest, AfterAPurchaseThePriceShowsUntilThePlayerWalksOffTheSlot) {
    // The slot's trigger volume sits on its locked version, as on the island: the purchase switches it
    // off, so the slot itself never hears the player leave.
    BuildingHandler* slot = MakeSlot("Farm", 50, false, false);
    // The slot's own object doubles as the locked version, so the purchase switches off the object
    // that carries both the handler and the volume.
    slot->lockedVersion = &slot->object();
    auto* volume = slot->object().AddComponent<islet::BoxCollider>();
    volume->isTrigger = true;
    // Reaches 2.5 units from the centre in x and z, so the later move to x = 8 is clearly outside.
    volume->size = {5, 2, 5};
    slot->object().SetActive(true);
    ledger->ownedGold = 80;
    Frame();
    slot->OnTriggerEnter(*playerCollider);
    panel->BuyBuilding();
    ASSERT_FALSE(slot->object().activeSelf()) << "the locked version, with the slot's volume, is gone";
    // The slot is off during these frames, so the price must be kept, and later cleared, without a
    // leave call on the slot.
    Frames(5);
    EXPECT_EQ(panel->price->text, "50") << "the player still stands on the slot";
    EXPECT_FALSE(panel->buyButton->activeSelf());
    EXPECT_TRUE(panel->currentBuilding);

    playerCollider->transform().SetPosition({8, 0, 0});
    Frame();
    EXPECT_EQ(panel->price->text, "");
    EXPECT_FALSE(panel->currentBuilding);

    // Another slot's offer is not cleared by the bought one.
    BuildingHandler* next = MakeSlot("Next", 30, false);
    next->OnTriggerEnter(*playerCollider);
    // The player is still at x = 8, outside the bought slot's volume, so a lingering watch on that
    // slot would clear the new price within these frames.
    Frames(3);
    EXPECT_EQ(panel->price->text, "30");
}

// The price is 100 and the ledger holds 0, so ownership here cannot come from a purchase. A second
// turret and a farm made afterwards stay locked.
TEST_F(BuildingTest, FirstTurretSlotIsFreeOncePerSaveAndStartsTheNight) {
    // The clock must be on the hub before the slot is made, since enabling the slot is what starts
    // the night.
    hub->DayNightCycle = scene.CreateObject("Clock")->AddComponent<DayNightCycle>();
    BuildingHandler* first = MakeSlot("Turret1", 100, true);
    EXPECT_TRUE(Owned(first));
    EXPECT_TRUE(hub->firstTurretUnlocked);
    EXPECT_EQ(Prefs::Of(scene).GetInt("FirstTurretUnlocked"), 1);
    // The start of the night is observed through the message it logs.
    auto infos = Infos();
    EXPECT_NE(std::find(infos.begin(), infos.end(), "Switching to night!"), infos.end());
    EXPECT_EQ(ledger->ownedGold, 0);

    BuildingHandler* second = MakeSlot("Turret2", 100, true);
    EXPECT_FALSE(Owned(second)) << "only the first turret of a save is free";
    BuildingHandler* farm = MakeSlot("Farm", 10, false);
    EXPECT_FALSE(Owned(farm));
}

// The stored allowance of 6 becomes 7 with the bought turret and stays 7 with the restored one,
// both on the hub and in the store. Restoring sets firstTurretUnlocked on the hub, while buying
// leaves it as it was.
TEST_F(BuildingTest, ABoughtTurretRaisesTheAllowanceARestoredOneOnlyMarksTheFirstTurret) {
    struct Case {
        const char* what;
        bool restore;
        int raise;
    } cases[] = {{"bought", false, 1}, {"restored at a start: its purchase raised it already", true, 0}};
    // Marks the free turret as used, so MakeSlot leaves the turret locked and the unlocking is
    // left to Buy or Load.
    Prefs::Of(scene).SetInt("FirstTurretUnlocked", 1);
    Prefs::Of(scene).SetInt("EnemySpawnCount", 6);
    Frame();  // the hub reads its allowance on its first frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case so that the check can tell whether Load set it. The slot still
        // comes up locked, so the free offer goes by the stored mark and not by this flag.
        hub->firstTurretUnlocked = false;
        const int allowance = hub->enemySpawnCount;
        BuildingHandler* turret = MakeSlot(std::string("Turret ") + c.what, 100, true);
        EXPECT_FALSE(Owned(turret));
        c.restore ? turret->Load() : turret->Buy();
        EXPECT_TRUE(Owned(turret));
        EXPECT_EQ(hub->firstTurretUnlocked, c.restore);
        EXPECT_EQ(hub->enemySpawnCount, allowance + c.raise);
        EXPECT_EQ(Prefs::Of(scene).GetInt("EnemySpawnCount"), allowance + c.raise);
    }
}

// Buying shows the right triggers, whereas restoring with side1 and side2 both active leaves them
// hidden. The canvas goes away in both cases.
TEST_F(BuildingTest, TutorialFarmBoughtUnlocksTriggersRestoredCompletesIt) {
    struct Case {
        const char* name;
        bool restore;
        bool rightShown;
    } cases[] = {{"bought", false, true}, {"restored with both sides standing", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Left disabled so that isTutorialFarm and the TutorialFarm component are in place before
        // the slot is first enabled.
        BuildingHandler* slot = MakeSlot(std::string("Tutorial") + c.name, 0, false, false);
        slot->isTutorialFarm = true;
        auto* tutorial = slot->object().AddComponent<TutorialFarm>();
        tutorial->rightTriggers = scene.CreateObject("Right");
        tutorial->leftTriggers = scene.CreateObject("Left");
        tutorial->rightPrice = scene.CreateObject("RightPrice");
        tutorial->leftPrice = scene.CreateObject("LeftPrice");
        tutorial->tutorialCanvas = scene.CreateObject("Canvas");
        tutorial->side1 = scene.CreateObject("Side1");
        tutorial->side2 = scene.CreateObject("Side2");
        slot->object().SetActive(true);
        Frame();  // the tutorial hides its triggers on its first frame
        if (c.restore)
            slot->Load();
        else
            slot->Buy();
        EXPECT_TRUE(Owned(slot));
        EXPECT_FALSE(tutorial->tutorialCanvas->activeSelf());
        EXPECT_EQ(tutorial->rightTriggers->activeSelf(), c.rightShown);
    }
}

}  // namespace
}  // namespace game
