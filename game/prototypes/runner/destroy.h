#pragma once
// Destroy: removes its object a fixed time after its first frame.

#include "engine/core/component.h"

namespace game {

class Destroy : public islet::Component {
    ISLET_COMPONENT(Destroy)
public:
    float time = 0;  // seconds

private:
    void OnFirstFrame() override;
};

}  // namespace game
