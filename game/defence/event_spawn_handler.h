#pragma once
// EventSpawnHandler: a one-time camp of ranged enemies. Each time its object
// becomes active while the event is not won, a wave of 2 or 3 enemies
// appears at its spawn points half a second later. The death of the wave's
// last enemy places the reward under rewardSpawnPos and records the event as
// won ("Event" + eventID), so no wave comes again. The reward chosen from it
// is recorded too ("Reward" + eventID); a won event whose reward was never
// chosen places it again whenever it becomes active, since the event itself
// never returns to give it.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"

namespace game {

class EventSpawnHandler : public islet::Component {
    ISLET_COMPONENT(EventSpawnHandler)
public:
    int eventID = 0;                                             // unique among events: names the keys
    islet::Ref<islet::SceneObject> enemyTemplate;                // the ranged event enemy
    islet::Ref<islet::SceneObject> rewardObj;                    // the reward template
    islet::Ref<islet::Transform> rewardSpawnPos;                 // the reward is placed here, as its child
    std::vector<islet::Ref<islet::Transform>> enemySpawnPoints;  // one per enemy of a wave: 3 or more
    int enemiesToKill = 0;                                       // enemies of the current wave still alive

    // Waits 0.5 s, then places a wave of 2 or 3 enemies, one at each of the first spawn points.
    islet::Routine SpawnEnemies();
    // One of the event's enemies died; the last of the wave places the reward, unless the event is won.
    void CheckRemainingEnemies();
    // Places the reward (not a second one while the first still stands) and records the event as won.
    void SpawnReward();

    // The stored "Event" + eventID: the event is won.
    bool IsWon() const;
    // The reward chosen from this event, 1 or 2, or 0 when none is recorded.
    int ClaimedReward() const;
    // Records the reward chosen from this event ("Reward" + eventID); only 1 and 2 are rewards.
    void RewardClaimed(int rewardNumber);
    // The reward this event placed, while it stands; nullptr otherwise.
    islet::SceneObject* placedReward() const { return placedReward_.get(); }

private:
    void OnEnable() override;
    void PlaceReward();

    islet::Ref<islet::SceneObject> placedReward_;
};

}  // namespace game
