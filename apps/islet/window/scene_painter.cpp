#include "apps/islet/window/scene_painter.h"

#include "engine/core/scene.h"

namespace islet::window {

CameraView ScenePainter::Camera(Scene& scene, int width, int height) const {
    Vec3 eye{0, 12, -12};
    return CameraView::Make(eye, LookRotation(-eye), 60, 0.3f, 500, width, height);
}

void ScenePainter::Paint(Scene& scene, const CameraView& camera, DrawList& list) {
    list.Clear();
}

}  // namespace islet::window
