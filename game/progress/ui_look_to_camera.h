#pragma once
// UILookToCamera: keeps a world-space label turned toward the main camera.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace islet {
class Camera;
}

namespace game {

class UILookToCamera : public islet::Component {
    ISLET_COMPONENT(UILookToCamera)
public:
    // Taken from the scene's main camera when the object wakes (or on its first frame, when
    // the camera of the same scene load was not enabled yet at wake time).
    islet::Ref<islet::Camera> cam;

private:
    void OnWake() override;
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace game
