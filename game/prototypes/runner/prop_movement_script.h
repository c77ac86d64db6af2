#pragma once
// PropMovementScript: loops a prop's motion. Each frame the position moves
// toward targetPosition and the local Euler angles turn toward
// targetRotation; once a loop comes within TrahsHold of its target on every
// axis it jumps back to where it was on the first frame.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class PropMovementScript : public islet::Component {
    ISLET_COMPONENT(PropMovementScript)
public:
    float TrahsHold = 0;  // closeness at which a loop restarts; at least 0.15 from the first frame
    bool isMoving = false;
    islet::Vec3 targetPosition{0, 0, 0};  // world position
    float speed = 0;                      // units per second
    bool isRotating = false;
    islet::Vec3 targetRotation{0, 0, 0};  // local Euler angles, degrees
    float speedRotation = 0;              // radians per second, between the angle triples taken as vectors
    islet::Vec3 startPosition{0, 0, 0};   // world position on the first frame
    islet::Vec3 startRotation{0, 0, 0};   // local Euler angles on the first frame

private:
    void OnFirstFrame() override;
    void OnFrame() override;
};

// Turns current toward target by at most maxRadians of angle and changes its length by at most
// maxLengthDelta; a zero vector on either side only moves toward the target by maxLengthDelta.
islet::Vec3 RotateVectorTowards(const islet::Vec3& current, const islet::Vec3& target, float maxRadians,
                                float maxLengthDelta);

}  // namespace game
