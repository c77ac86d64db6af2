#pragma once
// GoldLerp: the coin flight. Coins leave a world point one by one and fly to
// the gold counter, shrinking as they go.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"

namespace game {

class GoldLerp : public islet::Component {
    ISLET_COMPONENT(GoldLerp)
public:
    islet::Ref<islet::SceneObject> target;
    islet::Ref<islet::SceneObject> goldTemplate;
    int goldAmmount = 0;

    // Starts a flight of goldAmmount coins from 5 units above trans's position.
    void StartCoinAnim(islet::Transform& trans);
    // The flight itself: one coin every 0.1 s, each flying for 1 s.
    islet::Routine GetGold(islet::Ref<islet::Transform> trans);
};

}  // namespace game
