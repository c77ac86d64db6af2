#pragma once
// BoneSphere: on its first frame turns a centre object and six axis points
// into a soft star: every point gets a collider and a body, and each axis
// point is tied to the centre by a spring. All bodies, the centre's included,
// have their rotation frozen.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/prototypes/softbody/softbody_builder.h"

namespace game {

class BoneSphere : public SoftbodyBuilder {
    ISLET_COMPONENT(BoneSphere)
public:
    islet::Ref<islet::SceneObject> root;  // the centre
    islet::Ref<islet::SceneObject> x, x2, y, y2, z, z2;

private:
    void OnFirstFrame() override;
};

}  // namespace game
