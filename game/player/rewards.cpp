/*
 * Applies the reward picked on the panel and ties it to the event that placed it. A RewardObject
 * opens the panel and hands itself to the manager, whose GetReward then applies the choice,
 * records it, hides the panel and removes the object. On a later start the recorded choices go
 * through the same Give, without the recording and removal.
 */
#include "game/player/rewards.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "game/common/game_manager.h"
#include "game/defence/event_spawn_handler.h"
#include "game/defence/player_hp.h"
#include "game/player/player.h"

namespace game {

namespace {
constexpr int speedReward = 1;
constexpr int healthReward = 2;
constexpr int rewardSpeed = 6;
constexpr int rewardMaxHealth = 120;

// Child order matters: the panel must stay first under the manager's object. An object without
// children gives nullptr, which the callers skip.
islet::SceneObject* FirstChild(const islet::SceneObject& object) {
    const auto& children = object.transform().children();
    return children.empty() ? nullptr : &children.front()->object();
}
}  // namespace

ISLET_REGISTER(RewardsManager) {
    type.Field("player", &RewardsManager::player)
        .Field("rewardObj", &RewardsManager::rewardObj)
        .Op("GetReward", &RewardsManager::GetReward);
}

ISLET_REGISTER(RewardObject) {
    type.Field("rewardPanel", &RewardObject::rewardPanel);
}

// The rewards chosen in earlier games come back: the events that gave them never return.
void RewardsManager::OnFirstFrame() {
    for (const EventSpawnHandler* event : scene().FindObjectsOfType<EventSpawnHandler>(true))
        if (const int chosen = event->ClaimedReward()) Give(chosen);
}

void RewardsManager::GetReward(int rewardNumber) {
    Give(rewardNumber);
    if (islet::SceneObject* reward = rewardObj.get()) {
        // Done before the removal below, because the event is recognised by comparing its placed
        // reward with this object.
        for (EventSpawnHandler* event : scene().FindObjectsOfType<EventSpawnHandler>(true))
            if (event->placedReward() == reward) event->RewardClaimed(rewardNumber);
    }
    if (islet::SceneObject* panel = FirstChild(object())) panel->SetActive(false);
    if (islet::SceneObject* reward = rewardObj.get()) scene().Remove(*reward);
}

void RewardsManager::Give(int rewardNumber) {
    GameManager* hub = GameManager::Instance.get();
    Player* character = player.get();
    // The assigned player wins; the hub's is a fallback looked up afresh on each call and not
    // stored.
    if (!character && hub && hub->player) character = hub->player->GetComponent<Player>();
    if (rewardNumber == healthReward) {
        if (PlayerHP* health = character ? character->GetComponent<PlayerHP>() : nullptr)
            health->SetMaxHealth(rewardMaxHealth);
    } else if (rewardNumber == speedReward) {
        if (character) character->moveForce = rewardSpeed;
        // Written even when no player was found, so the next respawn still picks the speed up.
        if (hub) hub->playerMoveSpeed = rewardSpeed;
    }
}

void RewardObject::OnFirstFrame() {
    // Without a manager the panel stays unset, and OnTriggerEnter tries the lookup again.
    if (RewardsManager* manager = FindManager()) rewardPanel = FirstChild(manager->object());
}

void RewardObject::OnTriggerEnter(const islet::Collider& other) {
    if (!other.CompareTag("Player")) return;
    RewardsManager* manager = FindManager();
    // The player may step in before this reward's first frame.
    if (!rewardPanel && manager) rewardPanel = FirstChild(manager->object());
    if (islet::SceneObject* panel = rewardPanel.get()) panel->SetActive(true);
    if (manager) manager->SetRewardObj(&object());
}

// Only the panel is hidden; the manager keeps this object as its rewardObj until another one
// replaces it or it is claimed.
void RewardObject::OnTriggerLeave(const islet::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (islet::SceneObject* panel = rewardPanel.get()) panel->SetActive(false);
}

RewardsManager* RewardObject::FindManager() {
    return scene().FindObjectOfType<RewardsManager>();
}

}  // namespace game
