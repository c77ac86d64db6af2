#pragma once
// BoneCube: on its first frame turns eight corner objects into a soft box:
// each corner gets a collider and a body, and 16 springs tie them (the 12
// edges and the 4 body diagonals). The corners form two faces, A-B-F-E and
// D-C-G-H, with A, B, F, E opposite D, C, G, H. Afterwards the physics engine
// moves the corners; the component does nothing more.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/prototypes/softbody/softbody_builder.h"

namespace game {

class BoneCube : public SoftbodyBuilder {
    ISLET_COMPONENT(BoneCube)
public:
    islet::Ref<islet::SceneObject> A, B, C, D, E, F, G, H;

private:
    void OnFirstFrame() override;
};

}  // namespace game
