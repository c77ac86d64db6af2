#pragma once
// PositionClamp: pins its object's world x every frame; height and z stay
// whatever else moves the object.

#include "engine/core/component.h"

namespace game {

class PositionClamp : public islet::Component {
    ISLET_COMPONENT(PositionClamp)
public:
    float x = 0;  // the pinned world x

private:
    void OnFrame() override;
};

}  // namespace game
