#pragma once
// HoldingSlime: the slime model the companion carries. The companion colours
// its renderer with the colour of the slime it caught; it does nothing itself.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace islet {
class Renderer;
}

namespace game {

class HoldingSlime : public islet::Component {
    ISLET_COMPONENT(HoldingSlime)
public:
    islet::Ref<islet::Renderer> icosphere;  // the held slime's body renderer
};

}  // namespace game
