#pragma once
// HoverScript: a board on a physics body, held up by four downward rays from
// its corners and pushed and turned by the arrow keys. A corner over ground
// within Distance lifts the board by StandardForce plus its height above the
// ground; one over nothing gives no lift.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"

namespace game {

class HoverScript : public islet::Component {
    ISLET_COMPONENT(HoverScript)
public:
    islet::Ref<islet::Transform> CornerPointFL, CornerPointFR, CornerPointBL, CornerPointBR;
    islet::LayerMask GroundLayer;
    float FwdForce = 0;
    float Distance = 0;       // the longest ground ray
    float StandardForce = 0;  // base lift per corner

    // One corner's lift; Direction is not used (the rays go straight down).
    void HeightRaycast(islet::Transform& corner, const islet::Vec3& Direction);

private:
    void OnFrame() override;
};

}  // namespace game
