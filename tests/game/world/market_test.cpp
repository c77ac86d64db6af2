// The market's rows: prices, the gold they need, what each step gives and
// shows, and their restore without payment.

#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"
#include "game/common/game_manager.h"
#include "game/common/score_handler.h"
#include "game/player/player.h"
#include "game/player/slime_pick_up_handler.h"
#include "game/world/buy_button_state.h"
#include "game/world/market_handler.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Color;
using islet::Prefs;
using islet::SceneObject;

// One row of the menu: its button with the image that carries the tint, its title and price labels.
struct Row {
    islet::Button* button = nullptr;
    // Its color is what the market sets at each step. The button has a tint of its own, read
    // through tint(), and the last test checks the two separately.
    islet::Image* image = nullptr;
    islet::TextLabel* title = nullptr;
    islet::TextLabel* price = nullptr;
};

// The four colours differ from one another, so ExpectRow can tell which of the market's colour
// fields was applied. White is the look of a row from which nothing has been bought.
const Color kFirst{0, 1, 0, 1};
const Color kSecond{0, 0, 1, 1};
const Color kMax{1, 0.8f, 0, 1};
const Color kUntinted{1, 1, 1, 1};

// SetUp builds the whole market and assigns each pointer again, which lets the load tests call it
// once more after clearing the scene. Pointers taken before such a rebuild must not be used
// afterwards.
class MarketTest : public islet::testing::SceneFixture {
protected:
    ScoreHandler* ledger = nullptr;
    Player* player = nullptr;
    SlimePickUpHandler* jar = nullptr;
    MarketHandler* market = nullptr;
    SceneObject* companionTemplate = nullptr;
    SceneObject* spawn = nullptr;
    Row jarRow, vacuumRow, companionRow;

    void SetUp() override {
        ledger = testing::AddLedger(scene);
        GameManager* hub = testing::AddHub(scene);
        SceneObject* body = scene.CreateObject("Player");
        player = body->AddComponent<Player>();
        jar = body->AddComponent<SlimePickUpHandler>();
        jar->slimeCapacity = 4;
        // The market is given no pointer to the jar in this setup; the hub is where the jar is
        // registered, and the jar upgrades are expected to reach it.
        hub->SlimePickupHandler = jar;
        // Kept out of the scene, so Companions counts only the copies that were bought or restored
        // and gives 0 before that.
        companionTemplate = scene.CreateDetached("Companion");
        spawn = scene.CreateObject("CompanionSpawn");
        // Away from the origin, so a companion left at a default position would fail the position
        // check.
        spawn->transform().SetPosition({3, 0, -2});

        market = scene.CreateObject("Market")->AddComponent<MarketHandler>();
        market->player = player;
        market->companion = companionTemplate;
        market->companionSpawnPos = &spawn->transform();
        jarRow = AddRow("JarRow", "BIGGER JAR", "40 coins");
        vacuumRow = AddRow("VacuumRow", "FASTER VACUUM", "30 coins");
        companionRow = AddRow("CompanionRow", "COMPANION", "60 coins");
        market->jarButton = jarRow.button;
        market->jarText = jarRow.title;
        market->jarPriceText = jarRow.price;
        market->vacuumButton = vacuumRow.button;
        market->vacuumText = vacuumRow.title;
        market->vacuumPriceText = vacuumRow.price;
        // Only the price label is handed over for this row. Its title therefore stays COMPANION
        // after the purchase, with no MAX added.
        market->companionButton = companionRow.button;
        market->companionPriceText = companionRow.price;
        market->firstBuyColour = kFirst;
        market->secondBuyColour = kSecond;
        market->maxColour = kMax;
        Frame();
    }
    Row AddRow(const std::string& name, const std::string& title, const std::string& price) {
        Row row;
        SceneObject* button = scene.CreateObject(name);
        row.image = button->AddComponent<islet::Image>();
        row.button = button->AddComponent<islet::Button>();
        row.title = scene.CreateObject("Title", &button->transform())->AddComponent<islet::TextLabel>();
        row.title->text = title;
        row.price = scene.CreateObject("Price", &button->transform())->AddComponent<islet::TextLabel>();
        row.price->text = price;
        return row;
    }
    // Sets the balance directly, then lets the ledger run its own update through AddGold with an
    // amount that leaves the total as it is.
    void Own(int gold) {
        ledger->ownedGold = gold;
        ledger->AddGold(0);
    }
    int Stored(const char* key) { return Prefs::Of(scene).GetInt(key); }
    // Counts by object name, so it depends on a copy keeping the name of its template.
    int Companions() {
        int count = 0;
        scene.ForEachObject([&](SceneObject& object) { count += object.name == "Companion" ? 1 : 0; });
        return count;
    }
};

void ExpectRow(const Row& row, const std::string& title, const std::string& price, const Color& tint,
               bool interactable) {
    EXPECT_EQ(row.title->text, title);
    EXPECT_EQ(row.price->text, price);
    EXPECT_EQ(row.image->color, tint);
    EXPECT_EQ(row.button->interactable, interactable);
}

// The gold has to exceed the price: 40 is refused and 41 leaves 1. Both cases use the same market,
// so the refused one must come first and leave level, capacity and keys as they were for the
// second.
TEST_F(MarketTest, AJarStepNeedsMoreGoldThanItsPrice) {
    struct Case {
        int gold;
        bool bought;
    } cases[] = {{40, false}, {41, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        Own(c.gold);
        market->UpgradeJar();
        EXPECT_EQ(ledger->ownedGold, c.bought ? 1 : 40);
        EXPECT_EQ(market->curJarLevel, c.bought ? 2 : 1);
        EXPECT_EQ(jar->slimeCapacity, c.bought ? 6 : 4);
        if (c.bought)
            ExpectRow(jarRow, "BIGGER JAR (LVL 2)", "80 coins", kFirst, true);
        else
            ExpectRow(jarRow, "BIGGER JAR", "40 coins", kUntinted, true);
        EXPECT_EQ(Prefs::Of(scene).HasKey("JarUnlocked"), c.bought);
    }
    // Holds the number of steps bought, which is one less than the jar's level.
    EXPECT_EQ(Stored("JarUnlocked"), 1);
    EXPECT_EQ(Stored("Score"), 1);
}

// The jar has two steps, so its row goes from the first colour straight to the maximum one. The
// 380 gold left would pay for another step of 80, so the third call is refused because the row is
// complete and not for lack of gold.
TEST_F(MarketTest, TheSecondJarStepCompletesTheRowAndNothingIsSoldAfterIt) {
    Own(500);
    market->UpgradeJar();
    market->UpgradeJar();
    EXPECT_EQ(ledger->ownedGold, 500 - 40 - 80);
    EXPECT_EQ(market->curJarLevel, 3);
    EXPECT_EQ(jar->slimeCapacity, 8);
    ExpectRow(jarRow, "BIGGER JAR (MAX)", "", kMax, false);
    EXPECT_EQ(Stored("JarUnlocked"), 2);
    market->UpgradeJar();
    EXPECT_EQ(ledger->ownedGold, 380);
    EXPECT_EQ(jar->slimeCapacity, 8);
}

// The price doubles with each step: 1000 - 30 = 970, 970 - 60 = 910, 910 - 120 = 790. The wait
// falls from 1.2 by uneven amounts, 0.3 and then 0.4 twice, so each value is listed and not
// computed.
TEST_F(MarketTest, ThreeVacuumStepsCost30Then60Then120AndShortenTheHold) {
    struct Step {
        int goldAfter;
        float wait;
        const char* title;
        const char* price;
        Color tint;
        bool interactable;
    } steps[] = {
        {970, 0.9f, "FASTER VACUUM (LVL 2)", "60 coins", kFirst, true},
        {910, 0.5f, "FASTER VACUUM (LVL 3)", "120 coins", kSecond, true},
        {790, 0.1f, "FASTER VACUUM (MAX)", "", kMax, false},
    };
    Own(1000);
    int level = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.title);
        market->UpgradeVacuum();
        ++level;
        EXPECT_EQ(ledger->ownedGold, step.goldAfter);
        EXPECT_EQ(market->curVacuumLevel, level);
        EXPECT_FLOAT_EQ(player->vacuumWaitSpeed, step.wait);
        // The wait itself is stored beside the number of steps, so the two keys have to be written
        // together.
        EXPECT_FLOAT_EQ(Prefs::Of(scene).GetFloat("VacuumSpeed"), step.wait);
        EXPECT_EQ(Stored("VacuumUnlocked"), level - 1);
        ExpectRow(vacuumRow, step.title, step.price, step.tint, step.interactable);
    }
    market->UpgradeVacuum();
    EXPECT_EQ(ledger->ownedGold, 790);
    EXPECT_EQ(market->curVacuumLevel, 4);
}

TEST_F(MarketTest, AVacuumStepWithGoldEqualToItsPriceIsRefused) {
    Own(30);
    market->UpgradeVacuum();
    EXPECT_EQ(ledger->ownedGold, 30);
    EXPECT_EQ(market->curVacuumLevel, 1);
    EXPECT_FLOAT_EQ(player->vacuumWaitSpeed, 1.2f);
    // A refusal must leave the keys absent, which reading a number alone might not tell apart from
    // a stored 0.
    EXPECT_FALSE(Prefs::Of(scene).HasKey("VacuumUnlocked"));
    EXPECT_FALSE(Prefs::Of(scene).HasKey("VacuumSpeed"));
}

// The cases run in rising order on one market: 20 and 60 are refused against a price of 60, then
// 61 buys and leaves 1. The checks after the loop rely on that last case having bought the
// companion.
TEST_F(MarketTest, TheCompanionNeedsMoreGoldThanItsPriceAndIsBoughtOnce) {
    struct Case {
        int gold;
        bool bought;
    } cases[] = {{20, false}, {60, false}, {61, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        Own(c.gold);
        market->GetCompanion();
        EXPECT_EQ(ledger->ownedGold, c.bought ? 1 : c.gold) << "the gold never goes below zero";
        EXPECT_EQ(Companions(), c.bought ? 1 : 0);
        EXPECT_EQ(Prefs::Of(scene).HasKey("CompanionUnlocked"), c.bought);
    }
    SceneObject* bought = scene.Find("Companion");
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->transform().position(), spawn->transform().position());
    ExpectRow(companionRow, "COMPANION", "", kMax, false);
    EXPECT_EQ(Stored("CompanionUnlocked"), 1);

    Own(500);
    market->GetCompanion();
    EXPECT_EQ(ledger->ownedGold, 500);
    EXPECT_EQ(Companions(), 1);
}

// LoadVacuum takes the number of steps stored by the purchase, 1 to 3, and not the level. The
// level ends one higher, so 3 gives level 4 and the completed row.
TEST_F(MarketTest, LoadVacuumRestoresTheRowWithoutPaymentAndLogsThePreviousLevel) {
    struct Case {
        int level;
        float wait;
        const char* title;
        const char* price;
        Color tint;
        bool interactable;
    } cases[] = {
        {1, 0.9f, "FASTER VACUUM (LVL 2)", "60 coins", kFirst, true},
        {2, 0.5f, "FASTER VACUUM (LVL 3)", "120 coins", kSecond, true},
        {3, 0.1f, "FASTER VACUUM (MAX)", "", kMax, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Each case needs an untouched market at level 1. Clearing the scene does not empty the
        // store, so the keys are deleted separately before SetUp builds everything again.
        scene.Clear();
        Prefs::Of(scene).DeleteAll();
        SetUp();
        // Less than the cheapest step of 30, so the restored row cannot come from a payment, and
        // an unchanged 10 shows that nothing was charged.
        Own(10);
        market->LoadVacuum(c.level);
        EXPECT_EQ(market->curVacuumLevel, c.level + 1);
        EXPECT_FLOAT_EQ(player->vacuumWaitSpeed, c.wait);
        ExpectRow(vacuumRow, c.title, c.price, c.tint, c.interactable);
        EXPECT_EQ(Infos().back(), "1") << "the level before the restore";
        EXPECT_EQ(ledger->ownedGold, 10);
        EXPECT_FALSE(Prefs::Of(scene).HasKey("VacuumSpeed")) << "already stored by the purchase";
        EXPECT_FALSE(Prefs::Of(scene).HasKey("VacuumUnlocked"));
    }
}

// Each stored step adds 2 to the starting capacity of 4: one step gives 6 and two give 8. A
// restore that set only the level and the labels would leave the jar at 4.
TEST_F(MarketTest, LoadJarEnlargesTheJarOncePerStoredStepWithoutPayment) {
    struct Case {
        int level;
        int capacity;
        const char* title;
        const char* price;
        Color tint;
        bool interactable;
    } cases[] = {
        {1, 6, "BIGGER JAR (LVL 2)", "80 coins", kFirst, true},
        {2, 8, "BIGGER JAR (MAX)", "", kMax, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        scene.Clear();
        Prefs::Of(scene).DeleteAll();
        SetUp();
        Own(10);
        market->LoadJar(c.level);
        EXPECT_EQ(market->curJarLevel, c.level + 1);
        EXPECT_EQ(jar->slimeCapacity, c.capacity);
        ExpectRow(jarRow, c.title, c.price, c.tint, c.interactable);
        EXPECT_EQ(ledger->ownedGold, 10);
        EXPECT_FALSE(Prefs::Of(scene).HasKey("JarUnlocked"));
    }
}

TEST_F(MarketTest, LoadCompanionPlacesItWhereItIsToldWithoutPaymentOrKey) {
    SceneObject* elsewhere = scene.CreateObject("SaveManagerSpawn");
    // Differs from the market's own spawn point at (3, 0, -2), so the position check shows that
    // the argument was used.
    elsewhere->transform().SetPosition({-4, 0, 6});
    Own(10);
    market->LoadCompanion(elsewhere->transform());
    SceneObject* restored = scene.Find("Companion");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->transform().position(), elsewhere->transform().position());
    EXPECT_EQ(ledger->ownedGold, 10);
    EXPECT_FALSE(Prefs::Of(scene).HasKey("CompanionUnlocked"));
    ExpectRow(companionRow, "COMPANION", "", kMax, false);
    Own(500);
    market->GetCompanion();
    EXPECT_EQ(Companions(), 1) << "a restored companion is not sold again";
}

// In the window each row carries a buy button state: drawn disabled while the gold is short, a tap then says why
// under the row, and a complete row keeps the market's own look.
TEST_F(MarketTest, RowsShowWhenTheGoldIsShortAndATapOnOneSaysWhy) {
    const Color kShort{0.5f, 0.5f, 0.5f, 0.7f};
    struct Shown {
        Row* row;
        // Name of the market method that a tap on the button calls on its target.
        const char* op;
        BuyButtonState* state = nullptr;
        islet::TextLabel* notice = nullptr;
    } rows[] = {{&jarRow, "UpgradeJar"}, {&vacuumRow, "UpgradeVacuum"}, {&companionRow, "GetCompanion"}};
    for (Shown& r : rows) {
        r.row->button->target = market;
        r.row->button->op = r.op;
        // Makes the button's own disabled look plain white. A completed row is disabled too, so
        // its tint then differs from kShort and shows which of the two reasons applies.
        r.row->button->disabledColor = kUntinted;
        SceneObject& object = r.row->button->object();
        r.notice = scene.CreateObject("Notice", &object.transform())->AddComponent<islet::TextLabel>();
        r.state = object.AddComponent<BuyButtonState>();
        r.state->market = market;
        r.state->notice = r.notice;
        r.state->shortColor = kShort;
    }
    Shown& jarShown = rows[0];
    Shown& vacuumShown = rows[1];

    struct Case {
        int gold;
        // Prices are 40, 30 and 60 and each must be exceeded, so the rows become usable one after
        // another at 31, 41 and 61. The loop buys nothing, which keeps these prices valid for each
        // case.
        bool jar, vacuum, companion;  // drawn usable
    } cases[] = {
        {0, false, false, false},
        {30, false, false, false},  // the vacuum's price exactly is not enough
        {31, false, true, false},
        {41, true, true, false},
        {61, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gold) + " gold");
        Own(c.gold);
        Frame();
        const bool usable[] = {c.jar, c.vacuum, c.companion};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rows[i].row->button->interactable, usable[i]) << rows[i].op;
            EXPECT_EQ(rows[i].row->button->tint(), usable[i] ? Color::White() : kShort) << rows[i].op;
        }
    }

    // A tap on a row the gold does not pay for buys nothing and says why, under that row only, for a moment.
    Own(40);
    Frame();
    // The row is drawn disabled at this point, since 40 gold only equals the jar's price. The tap
    // must still get through to produce the notice, but must not buy.
    islet::TapObject(jarShown.row->button->object());
    EXPECT_EQ(ledger->ownedGold, 40);
    EXPECT_EQ(market->curJarLevel, 1);
    EXPECT_EQ(jarShown.notice->text, "Not enough gold");
    EXPECT_EQ(vacuumShown.notice->text, "");
    // The notice time is turned into frames at 60 a second. The two extra frames cover the
    // fraction lost in the cast and the frame in which the text is cleared.
    Frames(static_cast<int>(jarShown.state->noticeSeconds * 60) + 2);
    EXPECT_EQ(jarShown.notice->text, "");

    // A purchase that leaves too little for the next step says nothing; the row then shows the shortfall.
    Own(100);
    Frame();
    islet::TapObject(jarShown.row->button->object());
    EXPECT_EQ(market->curJarLevel, 2);
    EXPECT_EQ(ledger->ownedGold, 60);
    EXPECT_EQ(jarShown.notice->text, "");
    // The purchase happens during the tap, but the row's usable look is compared with the new
    // price of 80 only after another frame.
    Frame();
    EXPECT_FALSE(jarShown.row->button->interactable);
    EXPECT_EQ(jarShown.row->button->tint(), kShort) << "80 coins asked, 60 owned";

    // A complete row stays as the market left it, whatever the gold, and a tap on it says nothing.
    Own(1000);
    Frame();
    // Three taps take the vacuum through its three steps for 30 + 60 + 120 = 210 gold, well within
    // the 1000.
    for (int i = 0; i < 3; ++i) islet::TapObject(vacuumShown.row->button->object());
    EXPECT_EQ(market->curVacuumLevel, 4);
    // With no gold at all, a row judged by gold alone would turn to the short colour and answer a
    // tap with the notice.
    Own(0);
    Frames(2);
    islet::TapObject(vacuumShown.row->button->object());
    EXPECT_FALSE(vacuumShown.row->button->interactable);
    EXPECT_EQ(vacuumShown.row->button->tint(), kUntinted) << "the complete row's own tint shows as it is";
    EXPECT_EQ(vacuumShown.row->image->color, kMax);
    EXPECT_EQ(vacuumShown.notice->text, "");
}

}  // namespace
}  // namespace game
