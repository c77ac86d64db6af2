#pragma once
// CompanionAI: the bought companion that catches wild slimes and carries them
// to the farms. It follows the player once they are more than
// maxDistanceFromPlayer away, chases a wild slime that comes into its trigger
// volumes, catches it by touch (closer than 1 unit), carries it to a farm with
// room and stands at that farm's "CompanionDropOffPoint" until the farm takes
// it (the farm drives the drop, through PutSlimeInFarm). Each frame sets the
// agent's destination in the order follow, farm, chase: the last one set wins.
//
// The companion may carry several trigger volumes (a small one on its body,
// which the farm sees, and a wide one for noticing, riding the same body): a
// slime counts as gone only once it has left all of them.

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/present/material.h"

namespace islet {
class AnimationController;
class Collider;
class NavAgent;
}  // namespace islet

namespace game {

class Player;
class SlimeFarmHandler;
class SlimeSuctionHandler;

class CompanionAI : public islet::Component {
    ISLET_COMPONENT(CompanionAI)
public:
    islet::Ref<islet::AnimationController> anim;  // bool "IsMoving": true while the companion walks
    islet::Ref<islet::NavAgent> agent;
    islet::Ref<islet::SceneObject> slimeToHold;    // the held-slime template, carrying HoldingSlime
    islet::Ref<islet::Transform> slimeHoldPos;     // where the held slime sits (pose and parent of the clone)
    islet::Ref<islet::SceneObject> slimeToChase;   // the root of the wild slime being chased
    islet::Ref<islet::SceneObject> holdingSlime;   // the clone of the held slime being carried
    islet::Ref<islet::Transform> slimeFarmToGoTo;  // the farm the carried slime goes to
    islet::Ref<Player> player;                     // found on the first frame
    bool isHoldingSlime = false;
    bool movingToSlime = false;  // a chase is running
    bool moveToPlayer = false;   // following the player
    bool moveToFarm = false;     // on the way to slimeFarmToGoTo
    float maxDistanceFromPlayer = 3;
    islet::AssetRef<islet::Material> slimeMat;  // the colour of the slime caught last; the farm reads it

    // Stops following and the farm run: "IsMoving" off, the agent's stop flag set.
    void StopMovement();
    // The drop at a farm: the carried slime goes, the companion is free again and waits.
    void PutSlimeInFarm();

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEnter(const islet::Collider& other) override;
    void OnTriggerStay(const islet::Collider& other) override;
    void OnTriggerLeave(const islet::Collider& other) override;

private:
    void FollowPlayer();
    void GoToFarm();
    void Chase();
    void Catch(islet::SceneObject& slime);
    // Ends a chase that caught nothing; a companion that neither follows nor carries waits again.
    void GiveUpChase();
    // slimeFarmToGoTo = a farm with room, drawn uniformly among them; false (unchanged) when none has room.
    bool ChooseFarm();
    void StartFarmRun();
    // Clears the agent's stop flag and sets "IsMoving".
    void Walk();
    void SetMoving(bool moving);
    void SetDestination(const islet::Vec3& point);
    static bool HasRoom(const SlimeFarmHandler* farm);
    SlimeFarmHandler* FarmToGoTo() const;

    islet::Ref<SlimeSuctionHandler> chased_;  // the chased slime's handler: whether the vacuum has it
    bool chasing_ = false;                    // a chase ran last frame
    // Slime trigger volumes inside this companion's volumes, with how many of them each is inside.
    std::vector<std::pair<islet::Ref<islet::Collider>, int>> slimesInside_;
};

}  // namespace game
