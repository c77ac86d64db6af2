#pragma once
// BoneLookAt: a chain of bones with a lagging, springy aim. A trailing
// target point chases the owner object over the ground at its own height,
// turns to face it, and every bone eases toward the target's orientation.
// BoneSpringWeight is the marker it puts on each bone.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/common/light_color_holder.h"

namespace game {

class BoneSpringWeight : public islet::Component {
    ISLET_COMPONENT(BoneSpringWeight)
public:
    float Weight = 0;
};

class BoneLookAt : public islet::Component, public LightColorHolder {
    ISLET_COMPONENT(BoneLookAt)
public:
    std::vector<islet::Ref<islet::Transform>> Bones;  // follow the aim, in order
    islet::Ref<islet::Transform> Target;              // the trailing point, moved and turned here
    float Spring = 0;                                 // turning rate of the target, per second
    islet::Quat of{1, 0, 0, 0};                       // applied on top of the target's rotation for every bone
    islet::Ref<islet::Transform> LightColor;          // recoloured by the runner's zones; not used here

    islet::Transform* LightColorObject() const override { return LightColor.get(); }

private:
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace game
