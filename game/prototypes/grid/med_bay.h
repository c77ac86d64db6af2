#pragma once
// MedBay: the build menu's healing building. It costs 20 gold when it starts;
// a character walking in, with gold left and health below 100, starts a
// repetition that heals the player by 5 every second for 1 gold a tick. Every
// such entry adds a repetition; only an entry that fails the test stops them.
//
// The player's health is the main game's PlayerHP, which this prototype
// reaches by its registered name: its "Heal" operation when it has one,
// otherwise the same rule on its currentHealth and maxHealth fields.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace islet {
class Collider;
}

namespace game {

class MedBay : public islet::Component {
    ISLET_COMPONENT(MedBay)
public:
    islet::Ref<islet::Component> playerHp;  // the PlayerHP on the object named "Player"
    islet::Ref<islet::SceneObject> healFX;  // the object named "HealStream"

    // One tick: 1 gold for 5 health.
    void Healing();

    void OnFirstFrame() override;
    void OnTriggerEnter(const islet::Collider& other) override;
};

}  // namespace game
