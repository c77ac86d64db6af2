#pragma once
// EnemyAttack: the melee enemy's blow, on a child object of the enemy. Its
// animation calls AttackPlayer at the moment of each blow; a blow lands only
// while the player is inside the enemy's reach, and flashes the player's body
// red for 0.2 s.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/routine/routine.h"

namespace islet {
class Material;
}

namespace game {

class EnemyAI;
class PlayerHP;

class EnemyAttack : public islet::Component {
    ISLET_COMPONENT(EnemyAttack)
public:
    islet::Ref<EnemyAI> enemyAI;    // on this object or its ancestors
    islet::Ref<PlayerHP> playerHp;  // found by a scene search
    // The material of the renderer on the object tagged "PlayerMat".
    islet::AssetRef<islet::Material> playerMat;
    // The body's own colour: what a flash returns to.
    islet::Color playerDefaultColor;
    int damageToDeal = 10;

    // One blow, dealt when the player is inside the reach.
    void AttackPlayer();
    // The flash: red for 0.2 s, then the body's own colour.
    islet::Routine AttackIndicator();

private:
    void OnFirstFrame() override;
    void OnDisable() override;
    void BeginFlash();
    // Ends one of this component's flashes; the body gets its colour back when it was the last and restore is set.
    void EndFlash(bool restore);

    int flashes_ = 0;  // this component's flashes still showing
};

}  // namespace game
