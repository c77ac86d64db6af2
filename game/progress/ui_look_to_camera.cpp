#include "game/progress/ui_look_to_camera.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/present/camera.h"

namespace game {

ISLET_REGISTER(UILookToCamera) { type.Field("cam", &UILookToCamera::cam); }

void UILookToCamera::OnWake() { cam = islet::Camera::Main(scene()); }

// At a scene load every object wakes before any is enabled, so the camera may only count as main by now.
void UILookToCamera::OnFirstFrame() {
    if (!cam) cam = islet::Camera::Main(scene());
}

void UILookToCamera::OnFrame() {
    if (cam) transform().LookAt(cam->transform().position(), islet::kUp);
}

}  // namespace game
