/*
 * Runs the enemy as a small state machine on the physics step, steered by the distance to the aim
 * point and by trigger contact. The flag canMove doubles as the record of the last state, so
 * walking and the ranged attack are each started on a change and not again every step. Contact
 * with the player clears it to hold the enemy in melee, and the end of contact sets it again.
 * OnEnable must find the player's health first: without it the step does nothing, and without the
 * aim point the enemy neither walks nor turns.
 */
#include "game/defence/ranged_enemy_ai.h"

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/present/animation_controller.h"
#include "game/defence/bullet.h"
#include "game/defence/player_hp.h"

namespace game {

using islet::Vec3;

namespace {
constexpr float minSize = 0.8f;
constexpr float maxSize = 1.4f;
constexpr float shotSpeed = 5;
constexpr int shotDamage = 5;
const char* const aimPointName = "Target";
}  // namespace

ISLET_REGISTER(RangedEnemyAI) {
    type.Field("playerHP", &RangedEnemyAI::playerHP)
        .Field("agent", &RangedEnemyAI::agent)
        .Field("canMove", &RangedEnemyAI::canMove)
        .Field("target", &RangedEnemyAI::target)
        .Field("anim", &RangedEnemyAI::anim)
        .Field("isAttackingRanged", &RangedEnemyAI::isAttackingRanged)
        .Field("isAttackingMelee", &RangedEnemyAI::isAttackingMelee)
        .Field("isDead", &RangedEnemyAI::isDead)
        .Field("maxDistance", &RangedEnemyAI::maxDistance)
        .Field("shootPos", &RangedEnemyAI::shootPos)
        .Field("objToShoot", &RangedEnemyAI::objToShoot)
        .Op("SetRandomSize", &RangedEnemyAI::SetRandomSize)
        .Op("StopMovement", &RangedEnemyAI::StopMovement)
        .Op("Shoot", &RangedEnemyAI::Shoot)
        .Op("IsDead", &RangedEnemyAI::IsDead);
}

// Looks everything up anew on each enable, so a target from an earlier life is not carried over.
// If the health object has no child of the expected name, target stays null.
void RangedEnemyAI::OnEnable() {
    playerHP = PlayerHP::Find(scene());
    agent = GetComponent<islet::NavAgent>();
    target = nullptr;
    if (PlayerHP* health = playerHP.get())
        for (islet::Transform* child : health->transform().children())
            if (child->object().name == aimPointName) {
                target = child;
                break;
            }
    SetRandomSize();
}

void RangedEnemyAI::SetRandomSize() {
    // One draw serves all three axes, which keeps the model's proportions.
    const float r = scene().random.Range(minSize, maxSize);
    transform().localScale = Vec3(r, r, r);
}

void RangedEnemyAI::StopMovement() {
    SetAnimBool("Walk", false);
    StopAllRoutines();
    canMove = false;
}

void RangedEnemyAI::Shoot() {
    scene().log.Info("shoot");
    if (!objToShoot) return;
    const islet::Transform* muzzle = shootPos.get();
    // Without a muzzle the shot starts at the enemy's own position and rotation.
    const Vec3 position = muzzle ? muzzle->position() : transform().position();
    const islet::Quat rotation = muzzle ? muzzle->rotation() : transform().rotation();
    islet::SceneObject* shot = islet::Clone(*objToShoot, position, rotation);
    if (Bullet* bullet = shot ? shot->GetComponent<Bullet>() : nullptr) {
        bullet->target = target;
        bullet->speed = shotSpeed;
        bullet->damage = shotDamage;
    }
}

void RangedEnemyAI::IsDead() {
    isDead = true;
    SetAnimBool("Die", true);
    // Clearing the tag takes the enemy out of tag searches, such as the one a Turret uses to pick
    // targets.
    object().tag = "Untagged";
    canMove = false;
    scene().Remove(object());
}

void RangedEnemyAI::OnPhysicsStep() {
    const PlayerHP* health = playerHP.get();
    if (!health) return;
    // Tests the number and not isDead, so a player emptied by PlayerHP::Die counts as beaten too.
    if (health->currentHealth < 1) {
        // An enemy that was neither walking nor attacking skips the victory pose.
        if (isAttackingRanged || isAttackingMelee || canMove) {
            SetAnimBool("RangedAttack", false);
            SetAnimBool("MeleeAttack", false);
            StopMovement();
            SetAnimBool("Victory", true);
            victorious_ = true;
        }
        return;
    }
    const islet::Transform* aim = target.get();
    if (!aim) return;
    islet::NavAgent* walker = agent.get();
    const Vec3 toward = aim->position() - transform().position();
    if (victorious_) {
        // The player is back from a respawn: the fight starts again, near or far, instead of the enemy
        // standing in victory for good.
        victorious_ = false;
        SetAnimBool("Victory", false);
        // Set to the opposite of what the coming branch will leave, so that the branch sees a
        // change and runs its start-up. With maxDistance 7, a player at 5 gives true and the
        // ranged attack starts below; a player at 9 gives false and walking starts.
        canMove = glm::length(toward) <= maxDistance;
    }
    if (glm::length(toward) > maxDistance) {
        if (!canMove) {
            if (walker) walker->isStopped = false;
            SetAnimBool("RangedAttack", false);
            SetAnimBool("Walk", true);
            canMove = true;
        }
        // Sent every step, since the aim point moves with the player.
        if (walker) walker->SetDestination(aim->position());
        isAttackingRanged = false;
        return;
    }
    // True on the first step within range; StopMovement then clears canMove, so later steps just
    // turn the enemy. In melee it is already false, which keeps the ranged attack from starting.
    if (canMove) {
        isAttackingRanged = true;
        SetAnimBool("RangedAttack", true);
        if (walker) walker->isStopped = true;
        StopMovement();
    }
    // Facing on the ground: the aim point sits higher than the enemy's root.
    if (toward.x != 0 || toward.z != 0) transform().SetRotation(islet::LookRotation(Vec3(toward.x, 0, toward.z)));
}

void RangedEnemyAI::OnTriggerEnter(const islet::Collider& other) {
    if (!other.CompareTag("Player") || isDead) return;
    isAttackingRanged = false;
    isAttackingMelee = true;
    SetAnimBool("MeleeAttack", true);
    SetAnimBool("Walk", false);
    canMove = false;
}

void RangedEnemyAI::OnTriggerLeave(const islet::Collider& other) {
    if (!other.CompareTag("Player")) return;
    isAttackingRanged = true;
    isAttackingMelee = false;
    SetAnimBool("MeleeAttack", false);
    SetAnimBool("Walk", true);
    // If the player is still within maxDistance, the next physics step takes this as an arrival
    // and goes back to the ranged attack.
    canMove = true;
}

void RangedEnemyAI::SetAnimBool(const char* name, bool value) {
    if (islet::AnimationController* controller = anim.get()) controller->SetBool(name, value);
}

}  // namespace game
