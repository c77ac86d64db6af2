#pragma once
// Vector math on glm. Axes: +X right, +Y up, +Z forward. Euler angles are in
// degrees and apply Z first, then X, then Y (roll, pitch, yaw).

#ifndef GLM_FORCE_SILENT_WARNINGS
#define GLM_FORCE_SILENT_WARNINGS
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace islet {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

// The rotation for Euler angles in degrees (Z, then X, then Y).
Quat EulerToQuat(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360), of a rotation.
Vec3 QuatToEuler(const Quat& rotation);
// The rotation whose forward axis points along forward, with up as close to up as it can be.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Turns from one rotation toward another by at most maxDegrees.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);

// A half-line from origin along a unit direction.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

inline float Lerp(float a, float b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }
// Moves current toward target by at most maxDelta without overshooting.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);

}  // namespace islet
