#pragma once
// PlayerHP: the player's health; raises OnPlayerDied once per death.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class PlayerHP : public islet::Component {
    ISLET_COMPONENT(PlayerHP)
public:
    using GameDelegate = islet::GameDelegate;
    static GameDelegate OnPlayerDied;

    int maxHealth = 100;
    int currentHealth = 0;
    islet::Ref<islet::SceneObject> healthUI;
    bool isDead = false;
};

}  // namespace game
