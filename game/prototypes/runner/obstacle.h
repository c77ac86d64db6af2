#pragma once
// Obstacle: the runner stops for good when it runs into this trigger volume.

#include "engine/core/component.h"

namespace game {

class Obstacle : public islet::Component {
    ISLET_COMPONENT(Obstacle)

private:
    void OnTriggerEnter(const islet::Collider& other) override;
};

}  // namespace game
