#pragma once
// MedbayHandler: on the built medbay's healing area (a trigger volume tagged
// "MedBay"). Every physics step, each collider tagged "Player" inside it
// heals the player by 1, up to the maximum health.

#include "engine/core/component.h"

namespace game {

class MedbayHandler : public islet::Component {
    ISLET_COMPONENT(MedbayHandler)

private:
    void OnTriggerStay(const islet::Collider& other) override;
};

}  // namespace game
