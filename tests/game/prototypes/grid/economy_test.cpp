// The prototype's economy: slimes into gold, the build menu and its locked
// buttons, buildings that pay for themselves, the refinery's income, map
// pieces bought with slimes, and the medbay that heals for gold.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/physics/colliders.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/common/score_system.h"
#include "game/defence/player_hp.h"
#include "game/prototypes/grid/build_selection.h"
#include "game/prototypes/grid/buildings.h"
#include "game/prototypes/grid/buy_map.h"
#include "game/prototypes/grid/med_bay.h"
#include "game/prototypes/grid/starting_score.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::SceneObject;

// Gold and slimes are static members shared by the whole process, not kept by the scene. They are
// cleared before and after each test so that no total leaks into the next one, whatever the order.
class EconomyTest : public islet::testing::SceneFixture {
protected:
    void SetUp() override {
        ScoreSystem::goldScore = 0;
        ScoreSystem::slimeScore = 0;
    }
    void TearDown() override {
        ScoreSystem::goldScore = 0;
        ScoreSystem::slimeScore = 0;
    }
    ScoreSystem* AddScores() { return scene.CreateObject("Scores")->AddComponent<ScoreSystem>(); }
    // A template outside the scene, carrying component T.
    template <class T>
    SceneObject* MakeTemplate(const std::string& name) {
        // The template stays detached, so its component does not start, and scene searches do not
        // find it until a spawn puts a copy in the scene.
        SceneObject* t = scene.CreateDetached(name);
        t->AddComponent<T>();
        return t;
    }
};

TEST_F(EconomyTest, EveryFifthSlimeCountedTurnsIntoOneGoldAFrame) {
    ScoreSystem* scores = AddScores();
    ScoreSystem::slimeScore = 5;
    Frame();
    EXPECT_EQ(ScoreSystem::goldScore, 1);
    // The threshold moves up by 5 with each gold paid, so it now waits for the tenth slime.
    EXPECT_EQ(scores->nextGold, 10);
    EXPECT_EQ(ScoreSystem::slimeScore, 5) << "slimes stay: they are counted, not spent";
    EXPECT_EQ(scores->slime, 5);

    // Twelve more slimes at once come in one gold a frame.
    ScoreSystem::slimeScore = 17;
    Frame();
    EXPECT_EQ(ScoreSystem::goldScore, 2);
    // With 17 slimes the thresholds 10 and 15 have been passed, one in each of two frames. The
    // next is 20, so the remaining frames pay nothing and gold stays at 3.
    Frames(3);
    EXPECT_EQ(ScoreSystem::goldScore, 3);
    EXPECT_EQ(scores->nextGold, 20);
}

TEST_F(EconomyTest, TheCommandCenterNeedsTwentyGoldAndTakesThemWhenItStarts) {
    auto* menu = scene.CreateObject("Hud")->AddComponent<BuildSelection>();
    menu->commandCenter = MakeTemplate<CommandCenter>("CommandCenter");
    // The price is an inclusive limit: 19 is refused, 20 is accepted.
    ScoreSystem::goldScore = 19;
    menu->spawnCommandCenter();
    EXPECT_FALSE(menu->cM);
    EXPECT_EQ(scene.FindObjectOfType<CommandCenter>(), nullptr);

    ScoreSystem::goldScore = 20;
    menu->spawnCommandCenter();
    EXPECT_TRUE(menu->cM);
    auto* center = scene.FindObjectOfType<CommandCenter>();
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(ScoreSystem::goldScore, 20) << "paid when it starts, not when it is spawned";
    // The spawned copy starts in this frame, which is when it takes its 20 gold and sets its own
    // flag.
    Frame();
    EXPECT_TRUE(center->cM);
    EXPECT_EQ(ScoreSystem::goldScore, 0);

    // The other spawns test nothing, and a missing template spawns nothing.
    menu->market = MakeTemplate<CommandCenter>("Market");
    menu->spawnMarket();
    menu->spawnTurrets();
    EXPECT_NE(scene.Find("Market"), nullptr);
}

TEST_F(EconomyTest, AMenuButtonOpensAfterTheCommandCenterWhenTheGoldExceedsItsPrice) {
    SceneObject* hud = scene.CreateObject("Hud");
    auto* menu = hud->AddComponent<BuildSelection>();
    SceneObject* holder = scene.CreateObject("MarketButton", &hud->transform());
    auto* button = holder->AddComponent<islet::Button>();
    // The holder is inactive while the fields are filled in, so that the lock wakes with its
    // button, price and canvas already set. Without this it would wake as soon as it was added,
    // with those fields still empty.
    holder->SetActive(false);
    auto* lock = holder->AddComponent<Buttns>();
    lock->btn = button;
    lock->price = 15;
    lock->canvas = hud;
    holder->SetActive(true);
    EXPECT_FALSE(button->interactable) << "locked from the moment it wakes";

    // Both conditions are needed, and the gold must be above the price: with a price of 15,
    // exactly 15 stays locked and 16 opens. The last case shows that an open button locks again
    // when the gold falls.
    struct Case {
        bool commandCenter;
        int gold;
        bool open;
    } cases[] = {{false, 100, false}, {true, 15, false}, {true, 16, true}, {true, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gold));
        menu->cM = c.commandCenter;
        ScoreSystem::goldScore = c.gold;
        Frame();
        EXPECT_EQ(lock->hub, c.commandCenter);
        EXPECT_EQ(button->interactable, c.open);
    }
}

TEST_F(EconomyTest, ALoneRefineryCostsTenGoldAndAddsSixtySlimesAMinute) {
    SceneObject* holder = scene.CreateObject("Refinery");
    holder->AddComponent<Refinery>();
    Frame();
    // The refinery starts with an empty purse, so its price of 10 leaves the gold at -10.
    EXPECT_EQ(ScoreSystem::goldScore, -10) << "nothing is tested before paying";
    EXPECT_EQ(ScoreSystem::slimeScore, 1) << "the first slime comes at once";
    RunFor(60);
    // One slime in the first frame and one a second for 60 seconds make 61.
    EXPECT_EQ(ScoreSystem::slimeScore, 61);
}

TEST_F(EconomyTest, ACharacterInTheRefineryTurnsSlimesAboveThirtyIntoGold) {
    auto* refinery = scene.CreateObject("Refinery")->AddComponent<Refinery>();
    islet::Collider& character = testing::AddTagged(scene, "Character");
    islet::Collider& stranger = testing::AddTagged(scene, "Player");
    // While more than 30 slimes remain, 3 are traded for 1 gold, all within one call. From 40 the
    // count goes 37, 34, 31, 28 for 4 gold; from 31 it goes to 28 for 1; at 30 nothing is traded.
    struct Case {
        islet::Collider* who;
        int slimes, gold, slimesLeft;
    } cases[] = {{&character, 40, 4, 28}, {&character, 31, 1, 28}, {&character, 30, 0, 30}, {&stranger, 40, 0, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slimes));
        ScoreSystem::slimeScore = c.slimes;
        ScoreSystem::goldScore = 0;
        // The method is called directly with no frame between, so the refinery's price and its own
        // slimes do not disturb the totals.
        refinery->OnTriggerStay(*c.who);
        EXPECT_EQ(ScoreSystem::goldScore, c.gold);
        EXPECT_EQ(ScoreSystem::slimeScore, c.slimesLeft);
    }
}

TEST_F(EconomyTest, AMapPieceOfThirtyTakesThirtySlimesAndOneMoreSpendToReveal) {
    ScoreSystem* scores = AddScores();
    SceneObject* piece = scene.CreateObject("MapPiece");
    SceneObject* next = scene.CreateObject("NextTerrain");
    next->SetActive(false);
    SceneObject* other = scene.CreateObject("Fence");
    auto* label = scene.CreateObject("Price", &piece->transform())->AddComponent<islet::WorldText>();
    // The piece is switched off while it is wired, so that on waking it can find its price label
    // among its children and the score through ant.
    piece->SetActive(false);
    auto* buy = piece->AddComponent<BuyMap>();
    buy->ant = &scores->object();
    buy->nextTerrain = next;
    buy->mySelf = piece;
    buy->theOther = other;
    piece->SetActive(true);
    EXPECT_EQ(buy->text.get(), label);
    EXPECT_EQ(buy->score.get(), scores);
    EXPECT_EQ(buy->price, 30);

    ScoreSystem::slimeScore = 40;
    Frame();
    int nextGoldBefore = scores->nextGold;
    // Each call moves one slime into the price and also lowers nextGold by one. After 30 calls the
    // price is 0, 10 of the 40 slimes remain and the distance to the next gold is unchanged.
    for (int i = 0; i < 30; ++i) buy->Spend();
    EXPECT_EQ(buy->price, 0);
    EXPECT_EQ(ScoreSystem::slimeScore, 10);
    EXPECT_EQ(label->text, "0");
    EXPECT_EQ(scores->nextGold, nextGoldBefore - 30) << "spent slimes never bring the next gold closer";
    EXPECT_FALSE(next->activeSelf());
    // Reaching 0 does not reveal anything by itself. The next call finds the price at 0, swaps the
    // terrain and takes no slime.
    buy->Spend();
    EXPECT_TRUE(next->activeSelf());
    EXPECT_FALSE(piece->activeSelf());
    EXPECT_FALSE(other->activeSelf());
    EXPECT_EQ(ScoreSystem::slimeScore, 10);

    // With no slimes a payment does nothing.
    buy->price = 5;
    ScoreSystem::slimeScore = 0;
    // The piece is inactive by now, but a direct call still runs, so the unchanged price comes
    // from the empty slime count.
    buy->Spend();
    EXPECT_EQ(buy->price, 5);
}

TEST_F(EconomyTest, StandingInAMapPiecePaysAtOnceThenEveryThreeSecondsUntilLeaving) {
    ScoreSystem* scores = AddScores();
    auto* buy = scene.CreateObject("MapPiece")->AddComponent<BuyMap>();
    buy->score = scores;
    ScoreSystem::slimeScore = 100;
    islet::Collider& suction = testing::AddTagged(scene, "Vacuum");
    islet::Collider& stranger = testing::AddTagged(scene, "Building");

    buy->OnTriggerStay(stranger);
    EXPECT_EQ(buy->price, 30);
    buy->OnTriggerStay(suction);
    EXPECT_EQ(buy->price, 29) << "the first slime at once";
    // Staying every physics step starts no second schedule.
    for (int i = 0; i < 50; ++i) buy->OnTriggerStay(suction);
    EXPECT_EQ(buy->price, 29);
    // The extra 0.05 s puts the check clearly past the repeat at 3 s. Six more seconds bring the
    // repeats at 6 s and 9 s, so the price goes 28, then 26.
    RunFor(3.05);
    EXPECT_EQ(buy->price, 28);
    RunFor(6);
    EXPECT_EQ(buy->price, 26);
    buy->OnTriggerLeave(suction);
    // Nine seconds would hold three more payments, so an unchanged 26 shows that the schedule was
    // cancelled.
    RunFor(9);
    EXPECT_EQ(buy->price, 26) << "leaving ends the payments";

    // A "Trigger" collider pays only while the score shows slimes.
    islet::Collider& trigger = testing::AddTagged(scene, "Trigger");
    // The component keeps its own count in slime, refreshed during a frame. It is zeroed by hand
    // because no frame runs before the next call; later the Frame call copies in the 10 slimes.
    scores->slime = 0;
    ScoreSystem::slimeScore = 0;
    buy->OnTriggerStay(trigger);
    EXPECT_FALSE(buy->IsInvoking("Spend"));
    ScoreSystem::slimeScore = 10;
    Frame();
    buy->OnTriggerStay(trigger);
    EXPECT_EQ(buy->price, 25);
}

class MedBayTest : public EconomyTest {
protected:
    PlayerHP* hp = nullptr;
    MedBay* medbay = nullptr;
    SceneObject* stream = nullptr;
    islet::Collider* character = nullptr;

    // The player and the stream are created first and never handed to the medbay, which has to
    // find both by itself in its first frame. The purse gets 20 extra, so that exactly the
    // requested gold is left once the medbay has paid for itself.
    void Build(int maxHealth, int health, int gold) {
        SceneObject* player = scene.CreateObject("Player");
        hp = player->AddComponent<PlayerHP>();
        hp->maxHealth = maxHealth;
        hp->currentHealth = health;
        stream = scene.CreateObject("HealStream");
        stream->SetActive(false);
        medbay = scene.CreateObject("MedBay")->AddComponent<MedBay>();
        character = &testing::AddTagged(scene, "Character");
        ScoreSystem::goldScore = gold + 20;
        Frame();
        ASSERT_EQ(ScoreSystem::goldScore, gold) << "the medbay costs 20 when it starts";
        ASSERT_EQ(medbay->playerHp.get(), hp);
        ASSERT_EQ(medbay->healFX.get(), stream);
        // Health as it stands once the player's own first frame is over.
        hp->currentHealth = health;
    }
};

TEST_F(MedBayTest, AnEntryHealsFiveASecondForOneGoldASecond) {
    Build(100, 50, 10);
    medbay->OnTriggerEnter(*character);
    EXPECT_TRUE(stream->activeSelf());
    EXPECT_EQ(hp->currentHealth, 55) << "the first tick at once";
    EXPECT_EQ(ScoreSystem::goldScore, 9);
    // Two repeats fall within 2.05 s. With the immediate tick that makes three: 50 + 15 = 65
    // health and 10 - 3 = 7 gold.
    RunFor(2.05);
    EXPECT_EQ(hp->currentHealth, 65);
    EXPECT_EQ(ScoreSystem::goldScore, 7);
}

// Repetitions add up instead of replacing each other: each moment brings two ticks, so 20 goes to
// 30 and then 40, and gold goes from 30 to 28 and then 26.
TEST_F(MedBayTest, TwoEntriesMakeTwoRepetitions) {
    Build(100, 20, 30);
    medbay->OnTriggerEnter(*character);
    medbay->OnTriggerEnter(*character);
    EXPECT_EQ(hp->currentHealth, 30);
    RunFor(1.05);
    EXPECT_EQ(hp->currentHealth, 40);
    EXPECT_EQ(ScoreSystem::goldScore, 26);
}

TEST_F(MedBayTest, AnEntryAtAHundredOrWithoutGoldStopsEveryRepetition) {
    // The test is against 100, not the maximum: with a maximum of 120 a player at 100 is refused.
    Build(120, 95, 10);
    medbay->OnTriggerEnter(*character);
    // The entry is accepted at 95, and its two repeats carry on past 100 to 110, since the limit
    // of 100 is tested on entry and not by the ticks.
    EXPECT_EQ(hp->currentHealth, 100);
    RunFor(2.05);
    EXPECT_EQ(hp->currentHealth, 110) << "ticks already running heal up to the maximum";
    medbay->OnTriggerEnter(*character);
    EXPECT_FALSE(medbay->IsInvoking("Healing"));
    // The gold is read after the refused entry, so two seconds without a charge show that the
    // earlier repetition has ended too.
    int gold = ScoreSystem::goldScore;
    RunFor(2);
    EXPECT_EQ(ScoreSystem::goldScore, gold);

    // Health is set low so that the empty purse is the one reason left to refuse the entry.
    ScoreSystem::goldScore = 0;
    hp->currentHealth = 10;
    medbay->OnTriggerEnter(*character);
    EXPECT_EQ(hp->currentHealth, 10);
    EXPECT_FALSE(medbay->IsInvoking("Healing"));

    medbay->OnTriggerEnter(testing::AddTagged(scene, "Player"));
    EXPECT_EQ(hp->currentHealth, 10) << "only a character is healed";
}

TEST_F(MedBayTest, ATickAtFullHealthStillCostsAGold) {
    Build(100, 99, 5);
    medbay->OnTriggerEnter(*character);
    // The tick tests the health before adding, so 99 still gets the full 5 and ends at 104, above
    // the maximum of 100.
    EXPECT_EQ(hp->currentHealth, 104) << "no clamp below the maximum";
    RunFor(1.05);
    EXPECT_EQ(hp->currentHealth, 104);
    // The immediate tick and the one after a second each cost 1 gold, 5 - 2 = 3, though the second
    // one heals nothing.
    EXPECT_EQ(ScoreSystem::goldScore, 3);
}

TEST_F(EconomyTest, TheOpeningPurseIsGivenOnlyToAFreshProcess) {
    auto* purse = scene.CreateObject("Scores")->AddComponent<StartingScore>();
    purse->gold = 40;
    purse->slimes = 3;
    Frame();
    EXPECT_EQ(ScoreSystem::goldScore, 40);
    EXPECT_EQ(ScoreSystem::slimeScore, 3);

    ScoreSystem::goldScore = 7;
    // A second purse component stands for the scene starting again in the same process. It must
    // leave the 7 gold alone instead of setting 40.
    scene.CreateObject("Again")->AddComponent<StartingScore>()->gold = 40;
    Frame();
    EXPECT_EQ(ScoreSystem::goldScore, 7) << "what was earned stays when the scene starts again";
}

}  // namespace
}  // namespace game
