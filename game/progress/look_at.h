#pragma once
// LookAt: keeps the object's forward axis turned toward a target, every frame.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace game {

class LookAt : public islet::Component {
    ISLET_COMPONENT(LookAt)
public:
    islet::Ref<islet::Transform> target;

private:
    void OnFrame() override;
};

}  // namespace game
