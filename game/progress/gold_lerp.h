#pragma once
// GoldLerp: the coin flight. Coins leave a point 5 units above a world
// position one by one, 0.1 s apart, and fly for 1 s to the gold counter,
// shrinking to nothing on the way.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/present/tween.h"
#include "engine/routine/routine.h"

namespace islet {
class UiRect;
}

namespace game {

class GoldLerp : public islet::Component {
    ISLET_COMPONENT(GoldLerp)
public:
    islet::Ref<islet::SceneObject> target;        // where the coins fly to (the gold counter)
    islet::Ref<islet::SceneObject> goldTemplate;  // one coin, a user-interface element
    int goldAmmount = 0;                          // coins per flight; 0 or less shows none
    islet::Ease ease = islet::Ease::Linear;       // easing of both coin tweens
    islet::Ref<islet::UiRect> canvasRect;         // the screen canvas the coins are parented to

    // Starts a flight from trans (see GetGold).
    void StartCoinAnim(islet::Transform& trans);
    // The flight: goldAmmount coins, the first 0.1 s after the start, each flying for 1 s.
    islet::Routine GetGold(islet::Ref<islet::Transform> trans);

private:
    void LaunchCoin(const islet::Transform& from);
};

}  // namespace game
