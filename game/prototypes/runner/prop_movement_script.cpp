/*
 * Loops a prop's position and rotation separately, each with its own switch. OnFirstFrame records
 * where both loops restart, and OnFrame computes the next step and keeps it only while it is still
 * far from the target. The rotation loop treats the three Euler angles as one vector and steps it
 * with RotateVectorTowards.
 */
#include "game/prototypes/runner/prop_movement_script.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/registry.h"

namespace game {

using namespace islet;

ISLET_REGISTER(PropMovementScript) {
    type.Field("TrahsHold", &PropMovementScript::TrahsHold)
        .Field("isMoving", &PropMovementScript::isMoving)
        .Field("targetPosition", &PropMovementScript::targetPosition)
        .Field("speed", &PropMovementScript::speed)
        .Field("isRotating", &PropMovementScript::isRotating)
        .Field("targetRotation", &PropMovementScript::targetRotation)
        .Field("speedRotation", &PropMovementScript::speedRotation)
        .Field("startPosition", &PropMovementScript::startPosition)
        .Field("startRotation", &PropMovementScript::startRotation);
}

namespace {
constexpr float kLeastThreshold = 0.15f;
// Applied per frame, not per second, so speedRotation has no influence on how fast the length
// changes.
constexpr float kMaxLengthChange = 1;

// One axis at or beyond the threshold is enough to count as far.
bool FarOnSomeAxis(const Vec3& target, const Vec3& value, float threshold) {
    Vec3 gap = glm::abs(target - value);
    return gap.x >= threshold || gap.y >= threshold || gap.z >= threshold;
}
}  // namespace

Vec3 RotateVectorTowards(const Vec3& current, const Vec3& target, float maxRadians, float maxLengthDelta) {
    float fromLength = glm::length(current);
    float toLength = glm::length(target);
    // A vector of almost no length has no direction to turn from or to, and dividing by that
    // length would break the values below.
    if (fromLength < 1e-6f || toLength < 1e-6f) return MoveTowards(current, target, maxLengthDelta);
    Vec3 from = current / fromLength;
    Vec3 to = target / toLength;
    // Rounding can push the dot product slightly past 1, where acos gives no number.
    float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
    Vec3 direction = to;
    if (angle > maxRadians) {
        Vec3 axis = glm::cross(from, to);
        if (glm::length(axis) < 1e-6f) {
            // Opposite directions: any axis at right angles to from will do.
            axis = glm::cross(from, std::abs(from.x) < 0.9f ? kRight : kUp);
        }
        direction = glm::angleAxis(maxRadians, glm::normalize(axis)) * from;
    }
    // Direction and length move separately: from (10, 0, 0) toward (0, 20, 0) with limits of 0.1
    // and 1, the result is turned 0.1 radians and is 11 long.
    return direction * MoveTowards(fromLength, toLength, maxLengthDelta);
}

void PropMovementScript::OnFirstFrame() {
    startPosition = transform().position();
    startRotation = transform().localEulerAngles();
    TrahsHold = std::max(TrahsHold, kLeastThreshold);
}

void PropMovementScript::OnFrame() {
    const float dt = scene().time.deltaTime;
    if (isMoving) {
        Vec3 p = MoveTowards(transform().position(), targetPosition, speed * dt);
        // The step that comes close is replaced by the start: with a target x of 10, the other
        // axes level and a threshold of 0.15, a step to 9.9 puts the prop back at startPosition.
        transform().SetPosition(FarOnSomeAxis(targetPosition, p, TrahsHold) ? p : startPosition);
    }
    if (isRotating) {
        Vec3 r =
            RotateVectorTowards(transform().localEulerAngles(), targetRotation, speedRotation * dt, kMaxLengthChange);
        transform().SetLocalEulerAngles(FarOnSomeAxis(targetRotation, r, TrahsHold) ? r : startRotation);
    }
}

}  // namespace game
