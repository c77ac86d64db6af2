#pragma once
// Rope: after all per-frame work, keeps its object free of roll: the world
// rotation's z angle is dropped and the result written as the local rotation.

#include "engine/core/component.h"

namespace game {

class Rope : public islet::Component {
    ISLET_COMPONENT(Rope)

private:
    void OnLateFrame() override;
};

}  // namespace game
