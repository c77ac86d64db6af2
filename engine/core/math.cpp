/*
 * Converts between quaternions and Euler degrees, builds facing rotations, and steps rotations,
 * points and numbers toward a target by a bounded amount. EulerToQuat and QuatToEuler depend on
 * the same product order, so a change to one means deriving the other again.
 */
#include "engine/core/math.h"

#include <cmath>

namespace islet {
namespace {

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // Rounding noise just below zero, such as -0.00001, has been lifted to about 360 by now; it
    // reads as 0 instead.
    if (wrapped >= 360.0f - 1e-4f) wrapped = 0;
    return wrapped;
}

}  // namespace

Quat EulerToQuat(const Vec3& degrees) {
    Vec3 r = glm::radians(degrees);
    Quat qx = glm::angleAxis(r.x, kRight);
    Quat qy = glm::angleAxis(r.y, kUp);
    Quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

Vec3 QuatToEuler(const Quat& q) {
    // Inverse of qy * qx * qz: read pitch from the rotated forward's height.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; forward column is m[2], up column m[1], right column m[0].
    float sinPitch = -m[2][1];
    // Rounding can push the value slightly past 1, where asin gives NaN.
    sinPitch = glm::clamp(sinPitch, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    // Near a pitch of 90 degrees the matrix entries read by these two atan2 calls shrink toward
    // zero and no longer give a reliable angle.
    if (std::abs(sinPitch) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold roll into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        // Yaw and roll turn about the same axis here, so pitch 90, yaw 30, roll 10 reads back as
        // pitch 90, yaw 20, roll 0.
        roll = 0;
    }
    return {WrapDegrees(glm::degrees(pitch)), WrapDegrees(glm::degrees(yaw)), WrapDegrees(glm::degrees(roll))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float length = glm::length(forward);
    if (length < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / length;
    Vec3 r = glm::cross(up, f);
    // A forward parallel to up leaves no right axis, so another reference is used: kUp, or
    // kForward when f itself is nearly vertical.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation; the absolute value picks the shorter angle between them.
    float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = glm::min(d, 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = AngleBetween(from, to);
    if (angle <= 1e-5f || angle <= maxDegrees) return to;
    return glm::slerp(from, to, glm::clamp(maxDegrees / angle, 0.0f, 1.0f));
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 delta = target - current;
    float distance = glm::length(delta);
    if (distance <= maxDelta || distance < 1e-9f) return target;
    return current + delta / distance * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace islet
