#pragma once
// PlayerHP: the player's health. Damage lowers it and the bar eases toward
// the new value; at 0 or below the death steps run once: the character stops
// and shows the respawn panel, the health display hides and OnPlayerDied is
// raised. Only a revive (the respawn) brings the player back.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class HealthBar;

class PlayerHP : public islet::Component {
    ISLET_COMPONENT(PlayerHP)
public:
    using GameDelegate = islet::GameDelegate;
    // Raised once per death, after the health display is hidden and before isDead is set.
    static GameDelegate OnPlayerDied;
    // The first active player's health in the scene: the hub's, when it names one that is active.
    static PlayerHP* Find(islet::Scene& scene);

    int maxHealth = 100;
    // Set to 0 by the death steps; may exceed maxHealth after healing.
    int currentHealth = 0;
    islet::Ref<HealthBar> healthBar;
    // The whole health display; hidden while the player is dead.
    islet::Ref<islet::SceneObject> healthUI;
    bool isDead = false;

    // Lowers the health by damage; ignored while dead. At 0 or below the death steps run.
    void TakeDamage(int damage);
    // Raises the health by heal while it is below maxHealth (no upper clamp); not blocked while dead.
    void Heal(int heal);
    // A new maximum, and the health refilled to it.
    void SetMaxHealth(int maxHealth);
    // Back from death: the display shows, the health is full, damage counts again.
    void Revive();
    // Takes 1000 off the health and hides the display, without the death steps.
    void Die();

private:
    void OnFirstFrame() override;
    void DeathSteps();
};

}  // namespace game
