/*
 * Drives the score ledger through gold and slime changes and compares its fields with the
 * preference store and the on-screen label. Gold goes to the store under "Score" with each change
 * tested here, while slime counts stay in memory. The ledger in use is reached through a static
 * instance, so the last tests cover which ledger holds that place when a second one appears or the
 * first is removed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/prefs/prefs.h"
#include "engine/ui/text_label.h"
#include "game/common/score_handler.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Prefs;

class LedgerTest : public islet::testing::SceneFixture {};

// The steps build on one another: 0, then 20, then 20 - 30 = -10, then 5. Gold may go below zero,
// and the negative total is stored as it is.
TEST_F(LedgerTest, EveryGoldChangeStoresTheNewTotal) {
    ScoreHandler* ledger = testing::AddLedger(scene);
    auto& prefs = Prefs::Of(scene);
    struct Step {
        const char* what;
        bool add;
        int amount;
        int expected;
    } steps[] = {
        {"adding 0 still stores", true, 0, 0},
        {"add 20", true, 20, 20},
        {"remove more than owned goes negative", false, 30, -10},
        {"add back", true, 15, 5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.add)
            ledger->AddGold(step.amount);
        else
            ledger->RemoveGold(step.amount);
        EXPECT_EQ(ledger->ownedGold, step.expected);
        EXPECT_EQ(ledger->GetRemainingGold(), step.expected);
        // Looks for the key itself, since after the first step a total of 0 might not be told from
        // a missing entry by its value.
        ASSERT_TRUE(prefs.HasKey("Score"));
        EXPECT_EQ(prefs.GetInt("Score"), step.expected);
    }
}

// Removing the minimum from 0 would give 2147483648, one more than an int holds, so it must stop
// at the maximum. The rows that land on the maximum exactly or stay 5 below it show that sums
// which fit are left alone.
TEST_F(LedgerTest, CountsStopAtTheIntRangeInsteadOfWrapping) {
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    struct Case {
        const char* what;
        int start;
        void (ScoreHandler::*change)(int);
        int amount;
        int expected;
    } cases[] = {
        {"a collection onto a stored maximum", most, &ScoreHandler::AddGold, 14, most},
        {"one gold onto the maximum", most, &ScoreHandler::AddGold, 1, most},
        {"up to the maximum exactly", most - 5, &ScoreHandler::AddGold, 5, most},
        {"a price off the minimum", least, &ScoreHandler::RemoveGold, 10, least},
        {"removing the minimum itself", 0, &ScoreHandler::RemoveGold, least, most},
        {"an ordinary sum near the top", -5, &ScoreHandler::AddGold, most, most - 5},
    };
    auto& prefs = Prefs::Of(scene);
    ScoreHandler* ledger = testing::AddLedger(scene);
    ledger->goldScore = scene.CreateObject("GoldCounter")->AddComponent<islet::TextLabel>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the total directly, past the store and the label, so both must be brought up to
        // date by the change that follows.
        ledger->ownedGold = c.start;
        (ledger->*c.change)(c.amount);
        EXPECT_EQ(ledger->ownedGold, c.expected);
        EXPECT_EQ(prefs.GetInt("Score"), c.expected);
        EXPECT_EQ(ledger->goldScore->text, std::to_string(c.expected));
    }

    ledger->slimesInJar = most;
    ledger->AddSlimes(1);
    EXPECT_EQ(ledger->slimesInJar, most);
    ledger->slimesInJar = least;
    ledger->RemoveSlimes(1);
    EXPECT_EQ(ledger->slimesInJar, least);
}

TEST_F(LedgerTest, SlimeCountsAreNotStored) {
    ScoreHandler* ledger = testing::AddLedger(scene);
    ledger->AddSlimes(3);
    ledger->UpdateSlimeCapacity(6);
    ledger->RemoveSlimes(1);
    EXPECT_EQ(ledger->slimesInJar, 2);
    EXPECT_EQ(ledger->slimeCapacity, 6);
    // Looks at the whole store, so neither creating the ledger nor changing the jar's capacity may
    // write an entry.
    EXPECT_TRUE(Prefs::Of(scene).Entries().empty());
}

TEST_F(LedgerTest, SecondLedgerIsRemovedAndTheFirstStaysRegistered) {
    ScoreHandler* first = testing::AddLedger(scene, "First");
    EXPECT_EQ(ScoreHandler::Instance.get(), first);
    ScoreHandler* second = testing::AddLedger(scene, "Second");
    EXPECT_EQ(ScoreHandler::Instance.get(), first);
    // The second ledger is switched off at once, but its component goes away with the next frame,
    // which is why its absence is checked after Frame.
    EXPECT_FALSE(second->enabled());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("/Second"), std::string::npos) << Warnings()[0];
    EXPECT_NE(Warnings()[0].find("/First"), std::string::npos) << Warnings()[0];
    Frame();
    EXPECT_EQ(ScoreHandler::Instance.get(), first);
    EXPECT_EQ(scene.Find("Second")->GetComponent<ScoreHandler>(), nullptr);
}

TEST_F(LedgerTest, ANewLedgerRegistersOnceTheOldOneIsGone) {
    islet::SceneObject* old = scene.CreateObject("Old");
    old->AddComponent<ScoreHandler>();
    scene.Remove(*old);
    Frame();
    // The static instance must read as empty once its ledger is gone; otherwise the fresh one
    // would be treated as a duplicate and warned about.
    EXPECT_FALSE(ScoreHandler::Instance);
    ScoreHandler* fresh = testing::AddLedger(scene, "Fresh");
    EXPECT_EQ(ScoreHandler::Instance.get(), fresh);
    EXPECT_TRUE(Warnings().empty());
}

}  // namespace
}  // namespace game
