#pragma once
// DestroyWhenFalling: removes its object once it has fallen below a height of -10.

#include "engine/core/component.h"

namespace game {

class DestroyWhenFalling : public islet::Component {
    ISLET_COMPONENT(DestroyWhenFalling)

private:
    void OnFrame() override;
};

}  // namespace game
