#pragma once
// SlimeFarmHandler: a built slime farm; keeps slimes, earns gold and pays it out on a bump.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class SlimeFarmHandler : public islet::Component {
    ISLET_COMPONENT(SlimeFarmHandler)
public:
    int slimeCapacity = 0;
    int slimeInBarnCount = 0;
    islet::Ref<islet::SceneObject> slimeTemplate;
    islet::Ref<islet::SceneObject> slimeParent;
    int maxGold = 0;
    islet::Ref<islet::SceneObject> goldBackground;
    std::vector<islet::Ref<islet::SceneObject>> slimesInBarn;
    int slimes = 0;
    int earnedGold = 0;
};

}  // namespace game
