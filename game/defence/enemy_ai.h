#pragma once
// EnemyAI: the melee enemy that the spawn areas bring at night. It chases the
// player on the walkable mesh, stops and strikes while the player is inside
// its reach (the blows come from its animation through EnemyAttack), stands
// in victory once the player has no health left, and removes itself at dawn
// and when the player dies; neither removal counts as a kill.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace islet {
class AnimationController;
class NavAgent;
}  // namespace islet

namespace game {

class PlayerHP;

class EnemyAI : public islet::Component {
    ISLET_COMPONENT(EnemyAI)
public:
    islet::Ref<PlayerHP> playerHP;                // found by a scene search when enabled
    islet::Ref<islet::NavAgent> agent;            // the enemy's own agent
    bool canMove = true;                          // chases: the destination follows the target every physics step
    islet::Ref<islet::Transform> target;          // the object of playerHP
    islet::Ref<islet::AnimationController> anim;  // "Walk", "Attack", "Victory", "Die"
    bool isAttacking = false;                     // the player is inside the reach
    bool isDead = false;

    // The player died / the night ended: the enemy leaves the scene, uncounted.
    void OnPlayerDied();
    void OnNightEnded();
    // A random uniform scale in [1, 1.6].
    void SetRandomSize();
    void StopMovement();
    // The death steps: untagged at once, counted as a kill (gold, maybe an early dawn), removed.
    void IsDead();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(const islet::Collider& other) override;
    void OnTriggerLeave(const islet::Collider& other) override;
    void SetAnimBool(const char* name, bool value);

    islet::Vec3 chased_{0, 0, 0};  // the destination last asked of the agent
    bool chasing_ = false;
};

}  // namespace game
