#pragma once
// EnemyHP: the health of both kinds of enemy. Turret bullets lower it and
// its bar's fill shows what is left; the first blow that brings it to 0 or
// below runs the enemy's death steps and hides the bar (an event enemy's
// death also counts down its event's wave), later ones only lower the fill.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class EnemyAI;
class EventSpawnHandler;
class RangedEnemyAI;

class EnemyHP : public islet::Component {
    ISLET_COMPONENT(EnemyHP)
public:
    islet::Ref<EnemyAI> ai;              // own melee behaviour, when not an event enemy
    islet::Ref<RangedEnemyAI> rangedAI;  // own ranged behaviour, when an event enemy
    int maxHealth = 100;
    int currentHealth = 0;
    // The bar's fill image; its parent is the whole bar.
    islet::Ref<islet::SceneObject> healthUI;
    bool isEventEnemy = false;                        // set on the template of the ranged event enemies
    islet::Ref<EventSpawnHandler> eventSpawnHandler;  // the event that spawned this enemy
    bool isDead = false;

    void TakeDamage(int damage);
    // Takes 1000 off the health and removes the bar's fill, without the death steps.
    void Die();

private:
    void OnFirstFrame() override;
};

}  // namespace game
