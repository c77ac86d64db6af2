/*
 * Subtracts damage from an enemy's health, shows the rest on its bar and passes the first fatal
 * blow on to the enemy's behaviour. isEventEnemy decides which behaviour that is, both when it is
 * looked up and when it is told to die, so the flag must be set before the first frame.
 */
#include "game/defence/enemy_hp.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/ui/image.h"
#include "game/common/saturating.h"
#include "game/defence/enemy_ai.h"
#include "game/defence/event_spawn_handler.h"
#include "game/defence/ranged_enemy_ai.h"

namespace game {

namespace {
constexpr int dieBlow = 1000;
}  // namespace

ISLET_REGISTER(EnemyHP) {
    type.Field("ai", &EnemyHP::ai)
        .Field("rangedAI", &EnemyHP::rangedAI)
        .Field("maxHealth", &EnemyHP::maxHealth)
        .Field("currentHealth", &EnemyHP::currentHealth)
        .Field("healthUI", &EnemyHP::healthUI)
        .Field("isEventEnemy", &EnemyHP::isEventEnemy)
        .Field("eventSpawnHandler", &EnemyHP::eventSpawnHandler)
        .Field("isDead", &EnemyHP::isDead)
        .Op("TakeDamage", &EnemyHP::TakeDamage)
        .Op("Die", &EnemyHP::Die);
}

void EnemyHP::OnFirstFrame() {
    if (isEventEnemy)
        rangedAI = GetComponent<RangedEnemyAI>();
    else
        ai = GetComponent<EnemyAI>();
    currentHealth = maxHealth;
}

void EnemyHP::TakeDamage(int damage) {
    // Widened to 64 bits before the minus sign, because negating the lowest int would overflow.
    currentHealth = SaturatingAdd(currentHealth, -static_cast<std::int64_t>(damage));
    islet::SceneObject* bar = healthUI.get();
    // Both sides are cast because integer division would drop the fraction: 70 of 100 health fills
    // 0.7. A maxHealth of 0 shows an empty bar instead of dividing by zero.
    if (islet::Image* fill = bar ? bar->GetComponent<islet::Image>() : nullptr)
        fill->SetFillAmount(maxHealth != 0 ? static_cast<float>(currentHealth) / static_cast<float>(maxHealth) : 0);
    if (currentHealth > 0 || isDead) return;
    if (isEventEnemy) {
        if (RangedEnemyAI* ranged = rangedAI.get()) ranged->IsDead();
    } else if (EnemyAI* melee = ai.get()) {
        melee->IsDead();
    }
    if (islet::SceneObject* whole = bar ? bar->parent() : nullptr) whole->SetActive(false);
    if (isEventEnemy)
        if (EventSpawnHandler* event = eventSpawnHandler.get()) event->CheckRemainingEnemies();
    isDead = true;
}

void EnemyHP::Die() {
    // A full 100 becomes -900 while isDead stays false, so a later TakeDamage still runs the death
    // steps.
    currentHealth = SaturatingAdd(currentHealth, -dieBlow);
    if (islet::SceneObject* bar = healthUI.get()) scene().Remove(*bar);
}

}  // namespace game
