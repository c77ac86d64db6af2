/*
 * Shifts the object a little each frame while the pointer is in an edge band, scaled by frame time
 * so that the speed does not depend on the frame rate.
 */
#include "game/prototypes/grid/drag_map.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"

namespace game {

ISLET_REGISTER(DragMap) {
    type.Field("panSpeed", &DragMap::panSpeed)
        .Field("panBorderThickness", &DragMap::panBorderThickness)
        .Field("panLimit", &DragMap::panLimit);
}

void DragMap::OnWake() {
    wakePointer_ = islet::Input::Of(scene()).pointerPosition();
}

void DragMap::OnFrame() {
    const islet::Input& input = islet::Input::Of(scene());
    islet::Vec2 m = input.pointerPosition();
    if (!pointerSeen_) {
        // Tested only until the first movement; afterwards, resting at the wake position pans like
        // anywhere else.
        if (m == wakePointer_) return;
        pointerSeen_ = true;
    }
    auto w = static_cast<float>(input.screenWidth());
    auto h = static_cast<float>(input.screenHeight());
    float b = panBorderThickness;
    float d = panSpeed * scene().time.deltaTime;
    islet::Vec3 p = transform().position();
    // Independent tests: in a corner the view moves diagonally.
    if (m.y >= h - b) p.z += d;
    if (m.y <= b) p.z -= d;
    if (m.x >= w - b) p.x += d;
    if (m.x <= b) p.x -= d;
    // panLimit must not be negative, as std::clamp needs low <= high. A limit of 0 holds that axis
    // at 0.
    p.x = std::clamp(p.x, -panLimit.x, panLimit.x);
    p.z = std::clamp(p.z, -panLimit.y, panLimit.y);
    transform().SetPosition(p);
}

}  // namespace game
