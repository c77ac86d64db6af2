#pragma once
// Collect: pays for a collected sphere. Once its icoSphere object is gone it
// logs "plusONe", adds one slime to the shared count and removes its own
// object 2 s later; until then it pays again every frame.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class Collect : public islet::Component {
    ISLET_COMPONENT(Collect)
public:
    islet::Ref<islet::SceneObject> icoSphere;

private:
    void OnFrame() override;
};

}  // namespace game
