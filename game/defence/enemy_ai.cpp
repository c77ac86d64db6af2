/*
 * Runs a melee enemy from three sides: the physics step steers the agent toward the player, the
 * trigger callbacks switch between walking and striking, and the subscribed events remove the
 * enemy. canMove is the gate they share, cleared when the player enters the reach and set again
 * when the player leaves, and the physics step gives the agent no destination while it is false.
 * The chase needs playerHP to have been found in OnEnable.
 */
#include "game/defence/enemy_ai.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/present/animation_controller.h"
#include "game/common/game_manager.h"
#include "game/defence/day_night_cycle.h"
#include "game/defence/player_hp.h"

namespace game {

namespace {
constexpr float minSize = 1;
constexpr float maxSize = 1.6f;
}  // namespace

ISLET_REGISTER(EnemyAI) {
    type.Field("playerHP", &EnemyAI::playerHP)
        .Field("agent", &EnemyAI::agent)
        .Field("canMove", &EnemyAI::canMove)
        .Field("target", &EnemyAI::target)
        .Field("anim", &EnemyAI::anim)
        .Field("isAttacking", &EnemyAI::isAttacking)
        .Field("isDead", &EnemyAI::isDead)
        .Op("OnPlayerDied", &EnemyAI::OnPlayerDied)
        .Op("OnNightEnded", &EnemyAI::OnNightEnded)
        .Op("SetRandomSize", &EnemyAI::SetRandomSize)
        .Op("StopMovement", &EnemyAI::StopMovement)
        .Op("IsDead", &EnemyAI::IsDead);
}

void EnemyAI::OnEnable() {
    playerHP = PlayerHP::Find(scene());
    agent = GetComponent<islet::NavAgent>();
    // Derived from the search just above, so that must run first. With no player found, target
    // stays empty and OnPhysicsStep returns at its first check.
    target = playerHP ? &playerHP->transform() : nullptr;
    SetRandomSize();
    // Keyed by this, the same key OnDisable unsubscribes with, so a disabled enemy is no longer
    // called.
    PlayerHP::OnPlayerDied.Subscribe(this, [this] { OnPlayerDied(); });
    DayNightCycle::OnDayHappened.Subscribe(this, [this] { OnNightEnded(); });
}

void EnemyAI::OnDisable() {
    PlayerHP::OnPlayerDied.Unsubscribe(this);
    DayNightCycle::OnDayHappened.Unsubscribe(this);
}

void EnemyAI::OnPlayerDied() {
    scene().Remove(object());
}

void EnemyAI::OnNightEnded() {
    scene().Remove(object());
}

void EnemyAI::SetRandomSize() {
    // One draw serves all three axes, which keeps the model's proportions: a draw of 1.3 gives a
    // scale of (1.3, 1.3, 1.3).
    const float r = scene().random.Range(minSize, maxSize);
    transform().localScale = islet::Vec3(r, r, r);
}

void EnemyAI::StopMovement() {
    StopAllRoutines();
    canMove = false;
}

void EnemyAI::IsDead() {
    isDead = true;
    SetAnimBool("Die", true);
    object().tag = "Untagged";
    canMove = false;
    if (GameManager* hub = GameManager::Instance.get()) hub->EnemyDestroyed();
    scene().Remove(object());
}

void EnemyAI::OnPhysicsStep() {
    const PlayerHP* health = playerHP.get();
    if (!health) return;
    if (health->currentHealth <= 0) {
        // Victory is for an enemy that was chasing or striking; one halted by StopMovement outside
        // the reach has both flags false and skips it.
        if (isAttacking || canMove) {
            StopAllRoutines();
            canMove = false;
            SetAnimBool("Victory", true);
        }
        return;
    }
    islet::NavAgent* walker = agent.get();
    const islet::Transform* chased = target.get();
    if (!canMove || !walker || !chased) return;
    // Asking again for the point already asked for plans the same path: only a move of the target costs.
    const islet::Vec3 destination = chased->position();
    if (chasing_ && destination == chased_ && walker->hasPath()) return;
    // A refused destination leaves chasing_ false, so the next step asks again even if the target
    // has not moved.
    chasing_ = walker->SetDestination(destination);
    chased_ = destination;
}

void EnemyAI::OnTriggerEnter(const islet::Collider& other) {
    if (!other.CompareTag("Player") || isDead) return;
    isAttacking = true;
    SetAnimBool("Attack", true);
    SetAnimBool("Walk", false);
    canMove = false;
}

void EnemyAI::OnTriggerLeave(const islet::Collider& other) {
    if (!other.CompareTag("Player")) return;
    isAttacking = false;
    SetAnimBool("Attack", false);
    SetAnimBool("Walk", true);
    canMove = true;
}

void EnemyAI::SetAnimBool(const char* name, bool value) {
    if (islet::AnimationController* controller = anim.get()) controller->SetBool(name, value);
}

}  // namespace game
