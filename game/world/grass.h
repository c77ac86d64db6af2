#pragma once
// Grass: a patch of grass that sways only while the player walks through it,
// by switching the spring-bounce effect on its own object on and off with the
// player's colliders in its trigger volume.

#include "engine/core/component.h"

namespace game {

class Grass : public islet::Component {
    ISLET_COMPONENT(Grass)

private:
    void OnFirstFrame() override;
    void OnTriggerEnter(const islet::Collider& other) override;
    void OnTriggerLeave(const islet::Collider& other) override;
    void SetSwaying(bool sway);

    // The player's colliders inside: the patch sways while any is.
    int playerInside_ = 0;
};

}  // namespace game
