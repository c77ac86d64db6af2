#pragma once
// Rotator: spins its object about its own y axis.

#include "engine/core/component.h"

namespace game {

class Rotator : public islet::Component {
    ISLET_COMPONENT(Rotator)
public:
    float speed = 50;  // degrees per second

private:
    void OnFrame() override;
};

}  // namespace game
