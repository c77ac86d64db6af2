#include "game/player/rewards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/colliders.h"
#include "engine/prefs/prefs.h"
#include "game/common/game_manager.h"
#include "game/common/score_handler.h"
#include "game/defence/event_spawn_handler.h"
#include "game/defence/player_hp.h"
#include "game/player/player.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using namespace islet;

// The rewards manager on an object whose first child is the panel (switched off) and whose second is
// not; the player (health and a box body tagged "Player") far from everything; two won events, 1 at
// x = 0 and 2 at x = 1.5, each with its reward spot and a reward template (a 2.4 wide trigger box with
// RewardObject). Build runs again on the same store for a new start of the scene.
class RewardsTest : public islet::testing::SceneFixture {
protected:
    GameManager* hub = nullptr;
    SceneObject* body = nullptr;
    Player* player = nullptr;
    PlayerHP* health = nullptr;
    RewardsManager* manager = nullptr;
    SceneObject* panel = nullptr;
    std::vector<EventSpawnHandler*> events;

    void SetUp() override {
        PlayerHP::OnPlayerDied.Clear();
        Prefs::Of(scene).DeleteAll();
        Build(true);
    }
    void TearDown() override { PlayerHP::OnPlayerDied.Clear(); }

    void Build(bool campsActive) {
        testing::AddLedger(scene);
        hub = testing::AddHub(scene);
        body = scene.CreateObject("Player");
        body->tag = "Player";
        body->transform().localPosition = {0, 0, 30};
        body->AddComponent<BoxCollider>()->size = {0.8f, 1.8f, 0.8f};
        player = body->AddComponent<Player>();
        health = body->AddComponent<PlayerHP>();
        player->playerHp = health;
        hub->player = body;
        hub->PlayerHP = health;

        SceneObject* rewards = scene.CreateObject("Rewards");
        manager = rewards->AddComponent<RewardsManager>();
        manager->player = player;
        panel = scene.CreateObject("Panel", &rewards->transform());
        panel->SetActive(false);
        scene.CreateObject("Other", &rewards->transform());

        events.clear();
        for (int id : {1, 2}) {
            SceneObject* reward = scene.CreateDetached("Reward");
            reward->AddComponent<BoxCollider>()->isTrigger = true;
            reward->GetComponent<BoxCollider>()->size = {2.4f, 2, 2.4f};
            reward->AddComponent<RewardObject>();
            SceneObject* camp = scene.CreateObject("Camp" + std::to_string(id));
            camp->SetActive(false);
            camp->transform().localPosition = {1.5f * static_cast<float>(id - 1), 0, 0};
            EventSpawnHandler* event = camp->AddComponent<EventSpawnHandler>();
            event->eventID = id;
            event->rewardObj = reward;
            event->rewardSpawnPos = &scene.CreateObject("RewardSpot", &camp->transform())->transform();
            events.push_back(event);
            camp->SetActive(campsActive);
        }
        Frame();
    }
    // A new start of the scene on the same store.
    void Restart(bool campsActive) {
        scene.Clear();
        Build(campsActive);
    }
    // Wins both events: their rewards stand.
    void WinBoth() {
        for (EventSpawnHandler* event : events) event->SpawnReward();
        Frame();
    }
    void StandAt(float x) {
        body->transform().SetPosition({x, 0, 0});
        scene.RunPhysicsStep();
    }
    void Choose(int rewardNumber) { manager->GetReward(rewardNumber); }
    SceneObject* RewardOf(int id) const { return events[static_cast<std::size_t>(id - 1)]->placedReward(); }
    int Stored(const std::string& key) { return Prefs::Of(scene).HasKey(key) ? Prefs::Of(scene).GetInt(key) : -1; }
};

TEST_F(RewardsTest, StandingInARewardOpensThePanelAndMakesItTheOneToClaim) {
    events[0]->SpawnReward();
    Frame();
    SceneObject* reward = RewardOf(1);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->GetComponent<RewardObject>()->rewardPanel.get(), panel) << "the manager's first child";

    StandAt(0);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(manager->rewardObj.get(), reward);
    StandAt(-5);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(manager->rewardObj.get(), reward) << "leaving keeps the reward to claim";

    // A reward that appears where the player stands opens the panel before its own first frame.
    events[1]->SpawnReward();
    body->transform().SetPosition({1.5f, 0, 0});
    Frame();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(manager->rewardObj.get(), RewardOf(2));
}

TEST_F(RewardsTest, WithTwoRewardsInReachTheOneEnteredLastIsClaimedAndRemoved) {
    WinBoth();
    StandAt(-0.5f);  // inside the first only
    StandAt(0.75f);  // inside both: the second is entered last
    ASSERT_EQ(manager->rewardObj.get(), RewardOf(2));
    SceneObject* first = RewardOf(1);
    Choose(2);
    Frame();
    EXPECT_EQ(RewardOf(2), nullptr);
    EXPECT_EQ(RewardOf(1), first) << "the other reward stays";
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Stored("Reward2"), 2);
    EXPECT_EQ(Stored("Reward1"), -1);
}

TEST_F(RewardsTest, EachRewardNumberGivesItsRewardAndEveryOneTakesTheReward) {
    struct Case {
        int number;
        int maxHealth;
        float speed;
        int stored;  // -1: nothing stored
    } cases[] = {
        {2, 120, 5, 2},  // heals fully, though hurt
        {1, 100, 6, 1}, {0, 100, 5, -1}, {3, 100, 5, -1}, {-1, 100, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("reward " + std::to_string(c.number));
        Prefs::Of(scene).DeleteAll();
        Restart(true);
        events[0]->SpawnReward();
        Frame();
        StandAt(0);
        health->TakeDamage(60);
        ASSERT_EQ(health->currentHealth, 40);

        Choose(c.number);
        Frame();
        EXPECT_EQ(health->maxHealth, c.maxHealth);
        EXPECT_EQ(health->currentHealth, c.maxHealth == 120 ? 120 : 40);
        EXPECT_EQ(player->moveForce, c.speed);
        EXPECT_EQ(hub->playerMoveSpeed, static_cast<int>(c.speed));
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(RewardOf(1), nullptr) << "the reward is gone whatever was chosen";
        EXPECT_EQ(Stored("Reward1"), c.stored);
        EXPECT_EQ(Stored("Event1"), 1);

        // A respawn keeps what the reward gave.
        player->moveForce = 0;
        player->Respawn();
        EXPECT_EQ(health->currentHealth, c.maxHealth);
        EXPECT_EQ(player->moveForce, c.speed);
    }
}

TEST_F(RewardsTest, ANewStartGivesTheChosenRewardsAgainAndPlacesTheUnchosenOne) {
    WinBoth();
    StandAt(-0.5f);
    Choose(1);
    ASSERT_EQ(Stored("Reward1"), 1);

    // The camps' tiles come back only after the first frame: the rewards do not wait for them.
    Restart(false);
    EXPECT_EQ(player->moveForce, 6);
    EXPECT_EQ(hub->playerMoveSpeed, 6);
    EXPECT_EQ(health->maxHealth, 100);
    for (EventSpawnHandler* event : events) event->object().SetActive(true);
    EXPECT_EQ(RewardOf(1), nullptr);
    ASSERT_NE(RewardOf(2), nullptr) << "won, never chosen: it stands again";
    Frame();

    StandAt(1.5f);
    Choose(2);
    Restart(true);
    EXPECT_EQ(player->moveForce, 6);
    EXPECT_EQ(health->maxHealth, 120);
    EXPECT_EQ(health->currentHealth, 120);
    EXPECT_EQ(RewardOf(1), nullptr);
    EXPECT_EQ(RewardOf(2), nullptr);
    EXPECT_EQ(Stored("Event1"), 1) << "the won keys keep their meaning";
    EXPECT_EQ(Stored("Event2"), 2);

    // What the store holds for no event of this scene, or as no reward, gives nothing.
    Prefs::Of(scene).DeleteAll();
    Prefs::Of(scene).SetInt("Event1", 1);
    Prefs::Of(scene).SetInt("Reward1", 7);
    Prefs::Of(scene).SetInt("Reward9", 2);
    Restart(true);
    EXPECT_EQ(player->moveForce, 5);
    EXPECT_EQ(health->maxHealth, 100);
    EXPECT_NE(RewardOf(1), nullptr);
}

}  // namespace
}  // namespace game
