#pragma once
// TutorialFarm: reveals the first purchase points around the tutorial farm
// once it is bought, or at start when it was bought before.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class TutorialFarm : public islet::Component {
    ISLET_COMPONENT(TutorialFarm)
public:
    islet::Ref<islet::SceneObject> triggers;
    islet::Ref<islet::SceneObject> rightTriggers;
    islet::Ref<islet::SceneObject> leftTriggers;
    islet::Ref<islet::SceneObject> rightPrice;
    islet::Ref<islet::SceneObject> leftPrice;
    islet::Ref<islet::SceneObject> tutorialCanvas;
    // The right-hand and left-hand neighbouring areas.
    islet::Ref<islet::SceneObject> side1;
    islet::Ref<islet::SceneObject> side2;

    // The farm was just bought: hides the tutorial, shows both purchase points with their prices.
    void UnlockTriggers();
    // The farm was restored as bought: hides the tutorial, shows each purchase point whose area is not active.
    void CompleteTutorialFarm();

private:
    void OnFirstFrame() override;
};

}  // namespace game
