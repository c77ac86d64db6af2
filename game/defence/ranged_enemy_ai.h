#pragma once
// RangedEnemyAI: the ranged enemy that guards event camps. It walks toward
// the player until it is within maxDistance, then stops, faces the player
// and shoots homing bullets (its animation calls Shoot); it fights in close
// combat while the player is inside its reach and stands in victory once the
// player has no health left. Neither the clock nor the player's death
// removes it, and its death earns nothing.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace islet {
class AnimationController;
class NavAgent;
}  // namespace islet

namespace game {

class PlayerHP;

class RangedEnemyAI : public islet::Component {
    ISLET_COMPONENT(RangedEnemyAI)
public:
    islet::Ref<PlayerHP> playerHP;                // found by a scene search when enabled
    islet::Ref<islet::NavAgent> agent;            // the enemy's own agent
    bool canMove = true;                          // walks toward the player
    islet::Ref<islet::Transform> target;          // the child "Target" of the player's health object: the aim point
    islet::Ref<islet::AnimationController> anim;  // "Walk", "RangedAttack", "MeleeAttack", "Victory", "Die"
    bool isAttackingRanged = false;
    bool isAttackingMelee = false;
    bool isDead = false;
    float maxDistance = 7;                      // shooting distance
    islet::Ref<islet::Transform> shootPos;      // the muzzle: where bullets start, and their rotation
    islet::Ref<islet::SceneObject> objToShoot;  // the bullet template, an enemy bullet

    // A random uniform scale in [0.8, 1.4].
    void SetRandomSize();
    void StopMovement();
    // One shot at the aim point: speed 5, damage 5.
    void Shoot();
    // The death steps: untagged at once and removed; not counted toward the night.
    void IsDead();

private:
    void OnEnable() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(const islet::Collider& other) override;
    void OnTriggerLeave(const islet::Collider& other) override;
    void SetAnimBool(const char* name, bool value);

    bool victorious_ = false;  // standing in victory over a dead player
};

}  // namespace game
