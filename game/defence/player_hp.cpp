/*
 * Keeps the player's health as a whole number and hands the bar a new goal when damage, healing, a
 * new maximum or a revive changes it. TakeDamage enters death through DeathSteps once the number
 * reaches 0, and Revive leaves it again. In between, isDead makes further damage a no-op.
 */
#include "game/defence/player_hp.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "game/common/game_manager.h"
#include "game/common/player_life.h"
#include "game/common/saturating.h"
#include "game/defence/health_bar.h"

namespace game {

PlayerHP::GameDelegate PlayerHP::OnPlayerDied;

namespace {
constexpr int dieBlow = 1000;
}  // namespace

ISLET_REGISTER(PlayerHP) {
    type.Field("maxHealth", &PlayerHP::maxHealth)
        .Field("currentHealth", &PlayerHP::currentHealth)
        .Field("healthBar", &PlayerHP::healthBar)
        .Field("healthUI", &PlayerHP::healthUI)
        .Field("isDead", &PlayerHP::isDead)
        .Op("TakeDamage", &PlayerHP::TakeDamage)
        .Op("Heal", &PlayerHP::Heal)
        .Op("SetMaxHealth", &PlayerHP::SetMaxHealth)
        .Op("Revive", &PlayerHP::Revive)
        .Op("Die", &PlayerHP::Die);
}

PlayerHP* PlayerHP::Find(islet::Scene& scene) {
    // Every enemy looks for the player as it wakes; the hub spares it a walk through the whole island.
    if (GameManager* hub = GameManager::Instance.get())
        if (PlayerHP* hp = hub->PlayerHP.get(); hp && hp->object().activeInHierarchy()) return hp;
    // Reached without a hub, or when the hub's player is missing or inactive; callers must be
    // ready for null.
    return scene.FindObjectOfType<PlayerHP>();
}

void PlayerHP::OnFirstFrame() {
    currentHealth = maxHealth;
    if (HealthBar* bar = healthBar.get()) bar->SetMaxHealth(maxHealth);
}

void PlayerHP::TakeDamage(int damage) {
    if (isDead) return;
    // Widened before the minus sign, because negating the lowest int would overflow.
    currentHealth = SaturatingAdd(currentHealth, -static_cast<std::int64_t>(damage));
    if (HealthBar* bar = healthBar.get()) bar->SetHealth(currentHealth);
    if (currentHealth > 0) return;
    DeathSteps();
}

void PlayerHP::DeathSteps() {
    for (const auto& c : object().components())
        if (auto* life = dynamic_cast<PlayerLife*>(c.get())) {
            life->Dead();
            break;
        }
    if (islet::SceneObject* ui = healthUI.get()) ui->SetActive(false);
    // Zeroed before the event, so listeners read 0 and not an overshoot such as -15.
    currentHealth = 0;
    OnPlayerDied.Raise();
    isDead = true;
}

void PlayerHP::Heal(int heal) {
    // The test comes before the addition: at 95 of 100 a heal of 10 gives 105, and the next one is
    // refused.
    if (currentHealth >= maxHealth) return;
    currentHealth = SaturatingAdd(currentHealth, heal);
    if (HealthBar* bar = healthBar.get()) {
        bar->setHealth = true;
        bar->currentValue = static_cast<float>(currentHealth);
    }
}

void PlayerHP::SetMaxHealth(int newMax) {
    maxHealth = newMax;
    currentHealth = newMax;
    if (HealthBar* bar = healthBar.get()) {
        bar->SetMaxHealth(newMax);
        // SetMaxHealth has already filled the slider; the goal must follow, or easing would draw
        // it back to the former health.
        bar->setHealth = true;
        bar->currentValue = static_cast<float>(newMax);
    }
}

void PlayerHP::Revive() {
    if (islet::SceneObject* ui = healthUI.get()) ui->SetActive(true);
    currentHealth = maxHealth;
    if (HealthBar* bar = healthBar.get()) bar->SetHealth(maxHealth);
    isDead = false;
}

void PlayerHP::Die() {
    // From 100 this leaves -900 with isDead still false.
    currentHealth = SaturatingAdd(currentHealth, -dieBlow);
    if (islet::SceneObject* ui = healthUI.get()) ui->SetActive(false);
}

}  // namespace game
