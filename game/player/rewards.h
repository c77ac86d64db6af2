#pragma once
// The rewards of won events. RewardObject is the reward an event places:
// walking into it opens the reward panel and makes it the reward to claim
// (with two in reach, the one entered last); walking out hides the panel.
// RewardsManager sits on the object whose first child is that panel; the
// panel's two buttons call GetReward: 1 raises the player's speed to 6 for
// good, 2 raises the maximum health to 120 and fills it. The reward is then
// gone and its choice recorded with its event, and every later start of the
// game scene gives the recorded rewards again.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class Player;

class RewardsManager : public islet::Component {
    ISLET_COMPONENT(RewardsManager)
public:
    islet::Ref<Player> player;
    islet::Ref<islet::SceneObject> rewardObj;  // the reward being claimed

    // 1: speed 6 (the hub's normal speed too, so a respawn keeps it); 2: maximum and current health
    // 120; any other number gives nothing. Then the panel hides and the reward is removed.
    void GetReward(int rewardNumber);
    void SetRewardObj(islet::SceneObject* reward) { rewardObj = reward; }

private:
    void OnFirstFrame() override;
    void Give(int rewardNumber);
};

class RewardObject : public islet::Component {
    ISLET_COMPONENT(RewardObject)
public:
    islet::Ref<islet::SceneObject> rewardPanel;  // the first child of the scene's RewardsManager object

private:
    void OnFirstFrame() override;
    void OnTriggerEnter(const islet::Collider& other) override;
    void OnTriggerLeave(const islet::Collider& other) override;
    RewardsManager* FindManager();
};

}  // namespace game
