/*
 * Follows a camp's event from waking to the standing reward: switching the camp on starts a
 * half-second delay, then a wave spawns, each death lowers enemiesToKill, and reaching zero places
 * the reward and stores the win. The stored preferences carry the outcome between wakings, so they
 * decide whether a later waking brings a wave, the reward or nothing. Tests control this by
 * switching the camp off and on, and by choosing between killing enemies, which counts, and
 * removing them, which does not.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/physics/colliders.h"
#include "engine/prefs/prefs.h"
#include "game/common/game_manager.h"
#include "game/common/score_handler.h"
#include "game/defence/enemy_hp.h"
#include "game/defence/event_spawn_handler.h"
#include "game/defence/player_hp.h"
#include "game/defence/ranged_enemy_ai.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using namespace islet;

// A camp as the island lays it out, switched off until a test switches it on: event 7 with three spawn
// points, the spot for its reward, a ranged event enemy template and a reward template (a trigger
// box); the player far away with its aim point, the hub and the ledger.
class EventSpawnTest : public islet::testing::SceneFixture {
protected:
    SceneObject* camp = nullptr;
    EventSpawnHandler* event = nullptr;
    SceneObject* rewardSpot = nullptr;
    // Offsets from the camp, which stands at (20, 0, 0), so the enemies are expected at (17, 0,
    // 0), (20, 0, -3) and (23, 0, 0).
    std::vector<Vec3> points{{-3, 0, 0}, {0, 0, -3}, {3, 0, 0}};
    // Both keys end in the event's number and must match the eventID given in SetUp.
    const std::string wonKey = "Event7";
    const std::string rewardKey = "Reward7";

    void SetUp() override {
        PlayerHP::OnPlayerDied.Clear();
        // A win or a choice left in the preferences would change what the first waking does.
        Prefs::Of(scene).DeleteAll();
        testing::AddLedger(scene);
        GameManager* hub = testing::AddHub(scene);
        SceneObject* player = scene.CreateObject("Player");
        player->transform().localPosition = {0, 0, 60};
        hub->PlayerHP = player->AddComponent<PlayerHP>();
        scene.CreateObject("Target", &player->transform());

        // Both templates are detached, so Enemies() and Rewards() find only the copies placed in
        // the scene.
        SceneObject* enemy = scene.CreateDetached("RangedEnemy");
        enemy->tag = "Enemy";
        enemy->AddComponent<RangedEnemyAI>();
        enemy->AddComponent<EnemyHP>()->isEventEnemy = true;
        SceneObject* reward = scene.CreateDetached("Reward");
        reward->AddComponent<BoxCollider>()->isTrigger = true;

        camp = scene.CreateObject("Camp");
        camp->transform().localPosition = {20, 0, 0};
        // The camp is off before the handler is added, so the handler cannot wake until its
        // templates, points and reward spot are filled in.
        camp->SetActive(false);
        event = camp->AddComponent<EventSpawnHandler>();
        event->eventID = 7;
        event->enemyTemplate = enemy;
        event->rewardObj = reward;
        for (const Vec3& at : points) {
            SceneObject* point = scene.CreateObject("SpawnPoint", &camp->transform());
            point->transform().localPosition = at;
            event->enemySpawnPoints.emplace_back(&point->transform());
        }
        rewardSpot = scene.CreateObject("RewardSpot", &camp->transform());
        rewardSpot->transform().localPosition = {0, 0, 2};
        event->rewardSpawnPos = &rewardSpot->transform();
        Frame();
    }
    void TearDown() override { PlayerHP::OnPlayerDied.Clear(); }

    std::vector<EnemyHP*> Enemies() const { return scene.FindObjectsOfType<EnemyHP>(); }
    // Finds rewards by exact name, which relies on a placed copy keeping its template's name.
    // "RewardSpot" does not match.
    std::vector<SceneObject*> Rewards() const {
        std::vector<SceneObject*> found;
        scene.ForEachObject([&](SceneObject& o) {
            if (o.name == "Reward") found.push_back(&o);
        });
        return found;
    }
    // Switches the camp on and lets the wave come.
    void Wake() {
        camp->SetActive(true);
        // Just past the half-second delay. The wave depends on the camp going from off to on, so a
        // test that wakes it again switches it off first.
        RunFor(0.55);
    }
    // A full health's worth of damage kills in one blow. The object stays until the frame ends, so
    // a second call in the same frame is still valid.
    void Kill(EnemyHP& enemy) { enemy.TakeDamage(enemy.maxHealth); }
    // Asks only whether the key exists, since a stored 0 counts as present too.
    bool Stored(const std::string& key) { return Prefs::Of(scene).HasKey(key); }
};

TEST_F(EventSpawnTest, AWaveOfTwoOrThreeComesHalfASecondAfterTheCampWakesOneAtEachSpawnPoint) {
    std::set<std::size_t> sizes;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // A fixed seed for each round makes the wave sizes repeatable, while twelve different
        // seeds give both sizes a chance to appear.
        scene.random.Seed(seed);
        camp->SetActive(true);
        RunFor(0.45);
        EXPECT_TRUE(Enemies().empty()) << "not before half a second";
        RunFor(0.1);
        const std::vector<EnemyHP*> wave = Enemies();
        ASSERT_GE(wave.size(), 2u);
        ASSERT_LE(wave.size(), 3u);
        sizes.insert(wave.size());
        EXPECT_EQ(event->enemiesToKill, static_cast<int>(wave.size()));
        for (std::size_t i = 0; i < wave.size(); ++i) {
            EXPECT_EQ(wave[i]->eventSpawnHandler.get(), event);
            EXPECT_EQ(wave[i]->object().parent(), nullptr) << "the enemies stand on their own";
            // Enemy i is compared with point i, so this relies on the search returning the enemies
            // in the order they were spawned.
            EXPECT_EQ(wave[i]->transform().position(), Vec3(20, 0, 0) + points[i]);
            EXPECT_EQ(wave[i]->transform().rotation(), Quat(1, 0, 0, 0));
        }
        // Removal is not a death: the count never reaches zero and no win is stored, so the next
        // round's waking brings a fresh wave.
        for (EnemyHP* enemy : wave) scene.RemoveNow(enemy->object());
        camp->SetActive(false);
    }
    EXPECT_EQ(sizes, (std::set<std::size_t>{2, 3})) << "both sizes come up";
    EXPECT_FALSE(Stored(wonKey));
}

TEST_F(EventSpawnTest, TheWavesLastDeathPlacesTheRewardAndWinsTheEventBeforeAnyClaim) {
    Wake();
    std::vector<EnemyHP*> wave = Enemies();
    ASSERT_GE(wave.size(), 2u);
    Frame();
    // Leaves exactly one enemy alive: in a wave of three, indices 0 and 1 fall. Nothing may be
    // placed or stored while the count is still 1.
    for (std::size_t i = 0; i + 1 < wave.size(); ++i) Kill(*wave[i]);
    EXPECT_EQ(event->enemiesToKill, 1);
    EXPECT_TRUE(Rewards().empty());
    EXPECT_FALSE(Stored(wonKey));

    // Two lethal blows in one frame count one death.
    Kill(*wave.back());
    Kill(*wave.back());
    EXPECT_EQ(event->enemiesToKill, 0);
    ASSERT_EQ(Rewards().size(), 1u);
    SceneObject* reward = Rewards().front();
    EXPECT_EQ(reward->parent(), rewardSpot);
    EXPECT_EQ(reward->transform().position(), Vec3(20, 0, 2));
    EXPECT_EQ(event->placedReward(), reward);
    // The value stored under the key is the event's own number.
    EXPECT_EQ(Prefs::Of(scene).GetInt(wonKey), 7) << "won the moment the reward stands";
    EXPECT_FALSE(Stored(rewardKey)) << "nothing is claimed yet";
    Frame();
    EXPECT_TRUE(Enemies().empty());
}

TEST_F(EventSpawnTest, EachWakingBeforeTheWinBringsANewWaveAndNoneAfterIt) {
    Wake();
    const std::size_t first = Enemies().size();
    Frame();
    Kill(*Enemies().front());
    Frame();
    ASSERT_EQ(Enemies().size(), first - 1);

    camp->SetActive(false);
    Wake();
    // The new wave replaces the count and does not add to it. If the first wave was 3 and one
    // fell, a second wave of 2 leaves 4 enemies alive but only 2 deaths to go.
    const int second = event->enemiesToKill;
    EXPECT_GE(second, 2);
    EXPECT_EQ(Enemies().size(), first - 1 + static_cast<std::size_t>(second)) << "the first wave's survivors stay";
    Frame();

    // Any of the event's enemies counts down the wave.
    std::vector<EnemyHP*> alive = Enemies();
    // These may be survivors of the first wave. In the example above, the first two of the four
    // die and the event is won with two enemies still standing.
    for (int i = 0; i < second; ++i) Kill(*alive[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(Stored(wonKey));
    ASSERT_EQ(Rewards().size(), 1u);

    camp->SetActive(false);
    Wake();
    // Continuing that example, 4 - 2 = 2 enemies remain, so the waking added none.
    EXPECT_EQ(Enemies().size(), alive.size() - static_cast<std::size_t>(second)) << "a won event never returns";
    ASSERT_EQ(Rewards().size(), 1u) << "and its standing reward is not doubled";

    // Once the reward is taken, the deaths of the rest place no other.
    scene.RemoveNow(*Rewards().front());
    // The count is already at zero, so these deaths must not pass through the winning step again.
    for (std::size_t i = static_cast<std::size_t>(second); i < alive.size(); ++i) Kill(*alive[i]);
    EXPECT_TRUE(Rewards().empty());
    Frame();
    EXPECT_TRUE(Enemies().empty());
}

TEST_F(EventSpawnTest, AtWakingTheStoredKeysDecideBetweenAWaveTheRewardAgainAndNothing) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> stored;
        bool wave;
        bool reward;
        bool warns;
    } cases[] = {
        {"a new game: the wave comes", {}, true, false, false},
        {"won, the reward never chosen: it stands again", {{"Event7", 7}}, false, true, false},
        {"a presence marker counts whatever it holds", {{"Event7", 0}}, false, true, false},
        {"won, the speed chosen", {{"Event7", 7}, {"Reward7", 1}}, false, false, false},
        {"won, the health chosen", {{"Event7", 7}, {"Reward7", 2}}, false, false, false},
        {"won, a stored number that is no reward", {{"Event7", 7}, {"Reward7", 5}}, false, true, true},
        {"another event's keys", {{"Event8", 8}, {"Reward8", 2}}, true, false, false},
    };
    // Each round starts from its own keys and an empty log, so the warning count belongs to that
    // case alone. The win key is looked at for presence, and then the reward key for a known
    // choice, 1 or 2; a 5 is reported and treated as not chosen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::Of(scene).DeleteAll();
        for (const auto& [key, value] : c.stored) Prefs::Of(scene).SetInt(key, value);
        scene.log.Clear();
        Wake();
        EXPECT_EQ(!Enemies().empty(), c.wave);
        ASSERT_EQ(Rewards().size(), c.reward ? 1u : 0u);
        if (c.reward) {
            EXPECT_EQ(Rewards().front()->parent(), rewardSpot);
        }
        EXPECT_EQ(Warnings().size(), c.warns ? 1u : 0u);
        EXPECT_EQ(Prefs::Of(scene).Entries().size(), c.stored.size()) << "waking writes nothing";
        // The enemies are removed, not killed, so the clean-up cannot win the event and place
        // another reward.
        for (EnemyHP* enemy : Enemies()) scene.RemoveNow(enemy->object());
        for (SceneObject* reward : Rewards()) scene.RemoveNow(*reward);
        camp->SetActive(false);
    }
}

TEST_F(EventSpawnTest, AWaveCountsOnlyTheEnemiesItCouldPlace) {
    // A wave asks for two or three enemies, but one point has room for one. Were the count set to
    // the size asked for, killing that single enemy would leave it above zero and the event could
    // not be won.
    event->enemySpawnPoints.resize(1);
    Wake();
    ASSERT_EQ(Enemies().size(), 1u);
    EXPECT_EQ(event->enemiesToKill, 1) << "so its last death still comes";
    // One warning covers the whole shortfall, whether one or two enemies found no point.
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings().front().find("/Camp"), std::string::npos) << Warnings().front();
    Frame();
    Kill(*Enemies().front());
    EXPECT_TRUE(Stored(wonKey));
    EXPECT_EQ(Rewards().size(), 1u);
}

}  // namespace
}  // namespace game
