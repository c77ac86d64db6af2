#pragma once
// SetActive: switches from one terrain piece to the next when a control or an
// animation of the scene calls NextMap.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class SetActive : public islet::Component {
    ISLET_COMPONENT(SetActive)
public:
    islet::Ref<islet::SceneObject> nextTerrain;
    islet::Ref<islet::SceneObject> mySelf;

    // Activates nextTerrain, then deactivates mySelf; an unset one is left alone.
    void NextMap();
};

}  // namespace game
