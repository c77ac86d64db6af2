#pragma once
// Vacuum: the older pull-in of collectable items that feed the refinery's
// slime counter. Touched by the player, the item shrinks and drifts toward
// NewSlimePos; touched by a suction zone (tagged "Vacuum"), it counts one
// slime and goes half a second later.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/routine/routine.h"

namespace game {

class Vacuum : public islet::Component {
    ISLET_COMPONENT(Vacuum)
public:
    islet::Ref<islet::Transform> NewSlimePos;  // the point the item is drawn to
    bool suck = false;                         // the item is being drawn in
    islet::Vec3 minScale{0, 0, 0};             // the item's scale at the end of the pull
    islet::Vec3 maxScale{1, 1, 1};             // and at its start
    bool repeatable = false;                   // not used by the behaviour
    float speed = 2;                           // pull rate
    float duration = 5;                        // the shrink's length in seconds at speed 1
    islet::Ref<islet::SceneObject> Icosphere;  // the visible model, removed with the item

    // Scales from a to b over time seconds at speed: one step per frame, ending exactly at b.
    islet::Routine RepeatLerp(islet::Vec3 a, islet::Vec3 b, float time);

    void OnFrame() override;
    void OnTriggerEnter(const islet::Collider& other) override;
};

}  // namespace game
