/*
 * Waits for the vacuum's trigger to set isShrink; from then on OnFrame scales this object by
 * lerpTime and asks for the Icosphere object's removal.
 */
#include "game/prototypes/runner/ico_sphere.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"

namespace game {

using namespace islet;

ISLET_REGISTER(IcoSphere) {
    type.Field("start", &IcoSphere::start)
        .Field("end", &IcoSphere::end)
        .Field("lerpTime", &IcoSphere::lerpTime)
        .Field("isShrink", &IcoSphere::isShrink)
        .Field("Icosphere", &IcoSphere::Icosphere);
}

void IcoSphere::OnTriggerEnter(const Collider& other) {
    if (other.object().CompareTag("Vacuum")) isShrink = true;
}

void IcoSphere::OnFrame() {
    if (!isShrink) return;
    // The blend runs from end back to start: with the default fields, a lerpTime of 0 gives scale
    // 1, 0.25 gives 0.75, and 1 or more gives 0.
    transform().localScale = end + (start - end) * std::clamp(lerpTime, 0.0f, 1.0f);
    lerpTime += scene().time.deltaTime;
    if (SceneObject* sphere = Icosphere.get()) scene().Remove(*sphere);
}

}  // namespace game
