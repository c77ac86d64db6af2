#pragma once
// BoneSphere: on its first frame turns a centre object and six axis points
// into a soft star: every point gets a collider and a body, and each axis
// point is tied to the centre by a spring. All bodies, the centre's included,
// have their rotation frozen.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/prototypes/softbody/softbody.h"

namespace islet {
class LineRenderer;
}

namespace game {

class BoneSphere : public islet::Component {
    ISLET_COMPONENT(BoneSphere)
public:
    islet::Ref<islet::SceneObject> root;  // the centre
    islet::Ref<islet::SceneObject> x, x2, y, y2, z, z2;
    float Spring = 100;
    float Damper = 0.2f;
    Softbody::ColliderShape Shape = Softbody::ColliderShape::Box;
    float ColliderSize = 0.002f;
    float RigidbodyMass = 1;
    islet::Ref<islet::LineRenderer> LineTemplate;
    bool ViewLines = true;

private:
    void OnFirstFrame() override;
};

}  // namespace game
