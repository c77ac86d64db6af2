#pragma once
// IcoSphere: a collectible sphere of the building prototype. When the
// vacuum's collider (tagged "Vacuum") enters its trigger it starts to shrink
// and its Icosphere object is removed at the end of that frame.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace game {

class IcoSphere : public islet::Component {
    ISLET_COMPONENT(IcoSphere)
public:
    islet::Vec3 start{0, 0, 0};
    islet::Vec3 end{1, 1, 1};
    float lerpTime = 0;  // seconds of shrinking so far
    bool isShrink = false;
    islet::Ref<islet::SceneObject> Icosphere;

private:
    void OnFrame() override;
    void OnTriggerEnter(const islet::Collider& other) override;
};

}  // namespace game
